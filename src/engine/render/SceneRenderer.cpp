/*
 * Draws one camera's view by building a list of draw commands and handing it to the rasterizer.
 * Render finds the viewport, Collect and Walk gather the visible sprites, particle systems and
 * canvases with their world transforms, and the sorted items go through Emit, which appends quads
 * to the list. A canvas travels as one item, and EmitSubtree draws what is below it when its turn
 * comes. Items are ordered by sortingOrder, not by z, which projection drops. The lists are
 * members that Render refills, so calls on one renderer must not overlap.
 */
#include "engine/render/SceneRenderer.hpp"

#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/QuadEmitter.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/WidgetDrawer.hpp"

#include <algorithm>
#include <cmath>

namespace zorvane::engine {
namespace {

constexpr int kDotSize = 64;

// A white disc whose alpha falls smoothly to nothing at its rim.
SpritePtr MakeDot()
{
    auto texture = std::make_shared<Texture>();
    texture->width = texture->height = kDotSize;
    texture->rgba.resize(kDotSize * kDotSize * 4);
    texture->source = "soft dot";
    for (int y = 0; y < kDotSize; ++y)
        for (int x = 0; x < kDotSize; ++x) {
            // Pixel centres map to -1..1 across the disc: column 0 gives 0.5 / 32 - 1 = -0.984 and
            // column 63 gives +0.984, so the dot is symmetric.
            const float dx = (x + 0.5f) / (kDotSize / 2.0f) - 1.0f, dy = (y + 0.5f) / (kDotSize / 2.0f) - 1.0f;
            // The clamp must come before the squaring below: a corner pixel has 1 - 1.938 =
            // -0.938, which squared would give an alpha of 224 outside the disc.
            const float falloff = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            uint8_t* p = &texture->rgba[(y * kDotSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(falloff * falloff * 255.0f));
        }
    return Sprite::WholeTexture(std::move(texture), {0.5f, 0.5f}, kDotSize);
}

// Takes null, so a GetComponent result can be passed straight in. It does not look at whether the
// object is active; Walk and EmitSubtree test that themselves.
bool Visible(const Component* c)
{
    return c && c->IsAlive() && c->Enabled();
}

// Black bands around the viewport, written over whatever the frame held.
void AddBands(const platform::IntRect& frame, const platform::IntRect& vp, std::vector<platform::DrawCommand>& out)
{
    constexpr platform::ColorF kBlack{0.0f, 0.0f, 0.0f, 1.0f};
    // The top and bottom bands span the full width and the side bands only the viewport's rows, so
    // they never overlap. A 1920x1080 frame with a viewport at x 240..1680 gets just the two side
    // bands. An empty viewport leaves the whole frame black.
    const platform::IntRect bands[] = {{frame.x0, frame.y0, frame.x1, vp.y0},
                                       {frame.x0, vp.y1, frame.x1, frame.y1},
                                       {frame.x0, vp.y0, vp.x0, vp.y1},
                                       {vp.x1, vp.y0, frame.x1, vp.y1}};
    for (const auto& band : bands)
        if (!band.Empty()) out.push_back(platform::SolidRect(band, kBlack, platform::BlendMode::Replace));
}

// World units (y up) to frame pixels for the camera.
platform::Affine WorldToPixels(const Camera& camera, const platform::IntRect& vp, float& pixelsPerUnit)
{
    // The camera's own scale is left out, so scaling its object does not zoom. Needs
    // orthographicSize above 0, which Render checks before calling.
    const GameObject& owner = camera.Owner();
    const platform::Affine cameraToWorld =
        Matrix34::FromTrs(owner.Position(), owner.Rotation(), Vec3::One()).ToAffine();
    // orthographicSize is half the visible height in world units: 1080 rows at size 5 give 108
    // pixels per unit.
    pixelsPerUnit = static_cast<float>(vp.y1 - vp.y0) / (2.0f * camera.orthographicSize);
    // Read right to left: world to camera space, scale with y flipped because pixel rows run
    // downwards, then move the camera's position to the viewport's centre.
    return platform::Affine::Translation(0.5f * static_cast<float>(vp.x0 + vp.x1),
                                         0.5f * static_cast<float>(vp.y0 + vp.y1)) *
           platform::Affine::Scaling(pixelsPerUnit, -pixelsPerUnit) * cameraToWorld.Inverse();
}

// The whole pixels a mask's rectangle covers (the bounding box, should it be turned).
platform::IntRect MaskPixels(const RectMask2D& mask, const platform::Affine& toPixels)
{
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const float sx : {-0.5f, 0.5f})
        for (const float sy : {-0.5f, 0.5f}) {
            float x = 0.0f, y = 0.0f;
            toPixels.Apply(sx * mask.size.x, sy * mask.size.y, x, y);
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    // NaN corners fail every comparison above and leave the bounds inverted, so they end here
    // instead of reaching the conversion to int.
    if (!(x0 <= x1) || !(y0 <= y1)) return {};
    // Clamping before rounding keeps huge or infinite coordinates within int; 2^24 is also exact
    // as a float.
    constexpr float kLimit = 1 << 24;
    const auto px = [&](float v) { return static_cast<int>(std::lround(std::clamp(v, -kLimit, kLimit))); };
    return {px(x0), px(y0), px(x1), px(y1)};
}

} // namespace

// The camera's rect is in fractions of the frame with y measured from the bottom, so y is flipped:
// y 0 and height 0.5 in 1080 rows give rows 540..1080. Edges are rounded rather than sizes, so
// viewports sharing an edge meet without a gap.
platform::IntRect ViewportPixels(const Camera& camera, int width, int height)
{
    const Rect r = camera.rect;
    const auto px = [](float v, int size) { return std::clamp(static_cast<int>(std::lround(v * size)), 0, size); };
    const int x0 = px(r.x, width), x1 = px(r.x + r.width, width);
    const int y0 = px(1.0f - r.y - r.height, height), y1 = px(1.0f - r.y, height);
    // A negative width or height becomes an empty viewport instead of an inverted one.
    return {x0, y0, std::max(x0, x1), std::max(y0, y1)};
}

SceneRenderer::SceneRenderer(platform::ThreadPool& pool) : m_rasterizer(pool), m_dot(MakeDot()) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Render(const Engine& engine, const Camera& camera, platform::FrameBuffer& frame,
                           const platform::Rasterizer::RowsDrawn& rowsDrawn)
{
    m_commands.clear();
    const platform::IntRect vp = ViewportPixels(camera, frame.Width(), frame.Height());
    AddBands(frame.Bounds(), vp, m_commands);
    if (!vp.Empty()) {
        // With other clear flags the viewport keeps what the frame held, which lets one camera
        // draw over another's picture.
        if (camera.clearFlags == CameraClear::SolidColor)
            m_commands.push_back(
                platform::SolidRect(vp, ToColorF(camera.backgroundColor), platform::BlendMode::Replace));
        Collect(engine);
        QuadEmitter quads(m_textures, m_commands, vp, static_cast<float>(engine.TimeSinceStart()));
        float pixelsPerUnit = 0.0f;
        const platform::Affine worldToPixels =
            camera.orthographicSize > 0.0f ? WorldToPixels(camera, vp, pixelsPerUnit) : platform::Affine{};
        // At equal order a camera canvas goes first, behind the world objects.
        const auto byOrder = [](const Item& a, const Item& b) {
            const bool aBack = a.kind == Kind::CameraCanvas, bBack = b.kind == Kind::CameraCanvas;
            return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : aBack && !bBack;
        };
        // Stability matters: items that tie keep the order Walk found them in, so later objects in
        // the hierarchy land on top.
        std::stable_sort(m_items.begin(), m_items.end(), byOrder);
        std::stable_sort(m_overlays.begin(), m_overlays.end(), byOrder);
        // Without a usable orthographic size there is no world mapping, and only canvases fixed to
        // the screen are drawn.
        for (const Item& item : m_items)
            if (item.kind == Kind::CameraCanvas || pixelsPerUnit > 0.0f) Emit(quads, item, worldToPixels, vp);
        if (m_drawOverlays)
            for (const Item& item : m_overlays) Emit(quads, item, worldToPixels, vp);
    }
    // Runs even for an empty viewport, so the bands are painted and rowsDrawn is still handed on.
    // It must precede the EndFrame calls, because images in the commands have to stay alive until
    // they are drawn.
    m_rasterizer.Draw(frame, m_commands, rowsDrawn);
    m_text.EndFrame();
    m_textures.EndFrame();
}

void SceneRenderer::Collect(const Engine& engine)
{
    m_items.clear();
    m_overlays.clear();
    for (const auto& scene : engine.Scenes()) {
        if (!scene->live || scene->unloading) continue;
        for (const auto& root : scene->Roots()) Walk(*root, Matrix34{});
    }
}

void SceneRenderer::Walk(const GameObject& object, const Matrix34& parentWorld)
{
    // Returning here drops the whole subtree, so an inactive parent hides its children.
    if (!object.IsAlive() || !object.ActiveSelf()) return;
    const Matrix34 world = parentWorld * Matrix34::Local(object);
    if (const auto* canvas = object.GetComponent<Canvas>(); Visible(canvas)) {
        const Kind kind = canvas->renderMode == RenderMode::WorldSpace          ? Kind::WorldCanvas
                          : canvas->renderMode == RenderMode::ScreenSpaceCamera ? Kind::CameraCanvas
                                                                                : Kind::OverlayCanvas;
        (kind == Kind::OverlayCanvas ? m_overlays : m_items).push_back({kind, canvas->sortingOrder, canvas, world});
        // The canvas owns everything below it: sprites and particles there get no items, and their
        // sortingOrder is not used. A disabled canvas does not get this far, so its children are
        // walked as ordinary world objects.
        return;
    }
    for (const auto& component : object.Components()) {
        if (!Visible(component.get())) continue;
        if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get()))
            m_items.push_back({Kind::Sprite, sprite->sortingOrder, sprite, world});
        else if (const auto* particles = dynamic_cast<const ParticleSystem*>(component.get()))
            m_items.push_back({Kind::Particles, particles->sortingOrder, particles, world});
    }
    for (const auto& child : object.Children()) Walk(*child, world);
}

void SceneRenderer::Emit(QuadEmitter& quads, const Item& item, const platform::Affine& worldToPixels,
                         const platform::IntRect& vp)
{
    switch (item.kind) {
    case Kind::Sprite: return EmitSprite(quads, *item.component, worldToPixels * item.world.ToAffine());
    // Particle positions are already in world space, so the item's own transform is not applied.
    case Kind::Particles: return EmitParticles(quads, *item.component, worldToPixels);
    case Kind::CameraCanvas:
    case Kind::OverlayCanvas: return EmitScreenCanvas(quads, item, vp);
    case Kind::WorldCanvas: {
        const Matrix34 root = Matrix34::FromAffine(worldToPixels) * item.world;
        // The root of the determinant's size is the mean scale: 108 pixels per unit and a canvas
        // scale of 0.01 give 1.08. The absolute value is needed because the y flip makes the
        // determinant negative.
        WidgetDrawer widgets(quads, m_text, std::sqrt(std::fabs(root.ToAffine().Determinant())));
        return EmitSubtree(widgets, quads, item.component->Owner(), root, worldToPixels);
    }
    }
}

void SceneRenderer::EmitSprite(QuadEmitter& quads, const Component& component, const platform::Affine& objectToPixels)
{
    const auto& renderer = static_cast<const SpriteRenderer&>(component);
    if (!renderer.sprite) return;
    const Sprite& s = *renderer.sprite;
    const float ppu = s.pixelsPerUnit > 0.0f ? s.pixelsPerUnit : 100.0f;
    // Maps texels (y down) to object units (y up) with the pivot at the origin. A 200x100 sprite
    // at 100 per unit with a centred pivot puts texel (0, 0) at (-1, 0.5).
    const platform::Affine rectToObject{
        1.0f / ppu, 0.0f, 0.0f, -1.0f / ppu, -s.pivot.x * s.rect.width / ppu, (1.0f - s.pivot.y) * s.rect.height / ppu};
    quads.Sprite(s, objectToPixels * rectToObject, renderer.color, 1.0f, &renderer.Owner());
}

void SceneRenderer::EmitParticles(QuadEmitter& quads, const Component& component, const platform::Affine& worldToPixels)
{
    const auto& system = static_cast<const ParticleSystem&>(component);
    const bool dots = !(system.sprite && system.sprite->texture);
    const Sprite& sprite = dots ? *m_dot : *system.sprite;
    const float texW = sprite.rect.width, texH = sprite.rect.height;
    // Written as a negated test so NaN is refused too; both sizes are divisors below.
    if (!(texW > 0.0f) || !(texH > 0.0f)) return;
    for (const Particle& p : system.LiveParticles()) {
        if (!(p.size > 0.0f) || !(p.color.a > 0.0f)) continue;
        // The particle's size sets the height and the width follows the texture's shape: size 2
        // with a 128x64 sprite gives a quad 4 wide and 2 high.
        const float h = p.size, w = p.size * texW / texH;
        // The quad is centred before it is turned, so particles spin about their middle and the
        // sprite's pivot has no effect.
        const platform::Affine rectToWorld = platform::Affine::Translation(p.position.x, p.position.y) *
                                             platform::Affine::Rotation(dots ? 0.0f : p.rotation) * // a dot is round
                                             platform::Affine{w / texW, 0.0f, 0.0f, -h / texH, -w / 2, h / 2};
        quads.Sprite(sprite, worldToPixels * rectToWorld, p.color, 1.0f, nullptr, !dots); // the dot fades out itself
    }
}

void SceneRenderer::EmitScreenCanvas(QuadEmitter& quads, const Item& canvas, const platform::IntRect& vp)
{
    const GameObject& object = canvas.component->Owner();
    const auto* scaler = object.GetComponent<CanvasScaler>();
    const auto width = static_cast<float>(vp.x1 - vp.x0), height = static_cast<float>(vp.y1 - vp.y0);
    const float scale = Visible(scaler) ? scaler->ScaleFactor(width, height) : 1.0f;
    if (!(scale > 0.0f)) return;
    const platform::Affine root =
        platform::Affine::Translation(vp.x0 + width / 2, vp.y0 + height / 2) * platform::Affine::Scaling(scale, -scale);
    // The canvas object's own transform does not place it; its children's world positions
    // (particles) are read relative to it.
    const platform::Affine canvasToWorld = canvas.world.ToAffine();
    WidgetDrawer widgets(quads, m_text, scale);
    // Undoing the canvas's world transform first puts a particle at the canvas's world position in
    // the viewport's centre.
    EmitSubtree(widgets, quads, object, Matrix34::FromAffine(root), root * canvasToWorld.Inverse());
}

void SceneRenderer::EmitSubtree(WidgetDrawer& widgets, QuadEmitter& quads, const GameObject& object,
                                const Matrix34& toPixels, const platform::Affine& particlesToPixels)
{
    const platform::IntRect outerClip = quads.Clip();
    // The mask is set before the object draws, so it clips the object itself as well as its
    // children. Intersecting means a nested mask can only narrow the area.
    if (const auto* mask = object.GetComponent<RectMask2D>(); Visible(mask))
        quads.SetClip(outerClip.Intersect(MaskPixels(*mask, toPixels.ToAffine())));
    widgets.Draw(object, toPixels.ToAffine());
    for (const auto& component : object.Components()) {
        if (!Visible(component.get())) continue;
        if (dynamic_cast<const SpriteRenderer*>(component.get())) EmitSprite(quads, *component, toPixels.ToAffine());
        else if (dynamic_cast<const ParticleSystem*>(component.get()))
            EmitParticles(quads, *component, particlesToPixels);
    }
    // Children come after their parent's widgets and components and so cover them. toPixels grows
    // with each level, while particlesToPixels is passed on unchanged.
    for (const auto& child : object.Children())
        if (child->IsAlive() && child->ActiveSelf())
            EmitSubtree(widgets, quads, *child, toPixels * Matrix34::Local(*child), particlesToPixels);
    // Restores the caller's clip so that this mask does not affect the siblings drawn next.
    quads.SetClip(outerClip);
}

} // namespace zorvane::engine
