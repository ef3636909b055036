#pragma once

#include "engine/core/Engine.hpp"
#include "engine/render/Matrix34.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/Widgets.hpp"
#include "platform/raster/DrawCommand.hpp"
#include "platform/raster/FrameBuffer.hpp"
#include "platform/raster/Rasterizer.hpp"
#include "platform/raster/TextCache.hpp"

#include <vector>

namespace zorvane::engine {

class QuadEmitter;
class WidgetDrawer;

// Draws what a camera sees into a frame. Bands outside the camera's viewport are black; the
// viewport is cleared to the background colour (when the camera clears to a solid colour).
// Then, in ascending sorting order: world objects (sprite renderers, particle systems,
// world-space canvases) through an orthographic projection, and screen-space-camera
// canvases over the viewport (at equal order a canvas goes behind the world objects, as a
// canvas set back from the camera would); ties keep hierarchy order. Screen-space-overlay
// canvases come last, in their sorting order. A canvas's subtree draws in hierarchy order:
// its widgets, and particle systems and sprite renderers in it in the canvas's own units.
// Only active objects and enabled components draw.
//
// World space: y up; the camera's position is at the viewport's centre and orthographicSize
// is half the view's height in world units. Canvas space: units of the canvas scaler
// (ScaleFactor of the viewport's size), y up, origin at the viewport's centre; a widget's
// transform is its local position, rotation and scale composed from the canvas down, its
// rectangle (size) centred on it.
//
// Caches (text images, premultiplied textures, command lists) persist across frames, so
// keep one renderer per output and render on the frame loop's thread.
class SceneRenderer {
public:
    explicit SceneRenderer(platform::ThreadPool& pool = platform::ThreadPool::Shared());
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws into `frame` at its current size; the screen is the frame.
    void Render(const Engine& engine, const Camera& camera, platform::FrameBuffer& frame,
                const platform::Rasterizer::RowsDrawn& rowsDrawn = {});
    // Overlay canvases belong to the screen, not to a camera: a camera rendered into a
    // recording leaves them out, as the editing controls live there.
    void SetDrawOverlays(bool draw) { m_drawOverlays = draw; }

    [[nodiscard]] const platform::TextCache& TextImages() const { return m_text; }

private:
    enum class Kind { Sprite, Particles, WorldCanvas, CameraCanvas, OverlayCanvas };
    struct Item {
        Kind kind = Kind::Sprite;
        int sortingOrder = 0;
        const Component* component = nullptr;
        Matrix34 world;
    };

    void Collect(const Engine& engine);
    void Walk(const GameObject& object, const Matrix34& parentWorld);
    void Emit(QuadEmitter& quads, const Item& item, const platform::Affine& worldToPixels, const platform::IntRect& vp);
    void EmitSprite(QuadEmitter& quads, const Component& renderer, const platform::Affine& objectToPixels);
    void EmitParticles(QuadEmitter& quads, const Component& system, const platform::Affine& worldToPixels);
    void EmitScreenCanvas(QuadEmitter& quads, const Item& canvas, const platform::IntRect& vp);
    // `particlesToPixels` maps the world positions of particle systems in the subtree. A mask on
    // an object clips it and its children.
    void EmitSubtree(WidgetDrawer& widgets, QuadEmitter& quads, const GameObject& object, const Matrix34& toPixels,
                     const platform::Affine& particlesToPixels);

    platform::Rasterizer m_rasterizer;
    platform::TextCache m_text;
    TextureCache m_textures;
    SpritePtr m_dot; // particles without a sprite
    std::vector<platform::DrawCommand> m_commands;
    std::vector<Item> m_items;    // world objects and screen-space-camera canvases
    std::vector<Item> m_overlays; // screen-space-overlay canvases
    bool m_drawOverlays = true;
};

// The camera's viewport in frame pixels (its rect counts y from the bottom).
[[nodiscard]] platform::IntRect ViewportPixels(const Camera& camera, int width, int height);

} // namespace zorvane::engine
