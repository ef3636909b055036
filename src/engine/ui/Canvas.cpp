/*
 * Registers the canvas's render mode and sorting order, and reads the mode from JSON by name.
 */
#include "engine/ui/Canvas.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane::engine {

// The names in this table are the ones scene data uses, so renaming one breaks existing scenes.
template <>
struct FieldCodec<RenderMode> {
    static bool Read(const nlohmann::json& j, RenderMode& out, SceneContext&)
    {
        return ReadEnum(j, out,
                        {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                         {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                         {"WorldSpace", RenderMode::WorldSpace}});
    }
};

void Canvas::Reflect()
{
    Registry::Define<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

} // namespace zorvane::engine
