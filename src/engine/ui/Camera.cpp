/*
 * Registers the camera's fields by name, and reads its clear flags from JSON as one of three
 * names.
 */
#include "engine/ui/Camera.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane::engine {

// A new enumerator needs a row in this table too, or no name in JSON can select it.
template <>
struct FieldCodec<CameraClear> {
    static bool Read(const nlohmann::json& j, CameraClear& out, SceneContext&)
    {
        return ReadEnum(j, out,
                        {{"SolidColor", CameraClear::SolidColor},
                         {"Depth", CameraClear::Depth},
                         {"Nothing", CameraClear::Nothing}});
    }
};

void Camera::Reflect()
{
    Registry::Define<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("rect", &Camera::rect)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("depth", &Camera::depth)
        .Field("isMain", &Camera::isMain);
}

} // namespace zorvane::engine
