/*
 * Renders a single frame with a renderer and frame buffer made for that call alone, and picks the
 * camera to render when the caller has none.
 */
#include "engine/render/RenderCamera.hpp"

#include "engine/render/SceneRenderer.hpp"

namespace zorvane::engine {

platform::RgbaImage RenderCamera(const Engine& engine, const Camera& camera, int width, int height)
{
    SceneRenderer renderer;
    platform::FrameBuffer frame(width, height);
    renderer.Render(engine, camera, frame);
    return frame.ToImage();
}

platform::RgbaImage RenderCamera(const Camera& camera, int width, int height)
{
    return RenderCamera(Engine::Current(), camera, width, height);
}

const Camera* FindMainCamera(const Engine& engine)
{
    const Camera* first = nullptr;
    const Camera* main = nullptr;
    engine.ForEachObject([&](GameObject& object) {
        // The search goes on after a first candidate, since a main camera may come later; once one
        // is found, the remaining objects are passed over.
        if (main || !object.ActiveInHierarchy()) return;
        for (const Camera* camera : object.GetComponents<Camera>()) {
            if (!camera->Enabled()) continue;
            if (camera->isMain) main = camera;
            if (!first) first = camera;
        }
    });
    return main ? main : first;
}

} // namespace zorvane::engine
