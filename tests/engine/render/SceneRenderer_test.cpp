/*
 * Renders small scenes and checks where sprites, images and particles land, what covers what, and
 * how effects shade them. The tests build objects through the RenderWorld fixture, render a frame,
 * then compare single pixels, the bounds of everything unlike the background, or a golden image.
 * Tests that loop over cases destroy their objects after each pass, because the scene is shared by
 * all passes of one test. Two small effects defined here supply pixel kernels, one to show which
 * object is shaded and the other to make the result depend on time.
 */
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/RenderWorld.hpp"
#include "engine/render/SpriteEffect.hpp"
#include "platform/raster/GoldenImage.hpp"
#include "platform/raster/KernelGroups.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace zorvane::platform {
// Sits in IntRect's own namespace because GoogleTest finds PrintTo through the argument's type.
// The closing parenthesis marks x1 and y1 as exclusive.
void PrintTo(const IntRect& r, std::ostream* os)
{
    *os << "[" << r.x0 << "," << r.y0 << " - " << r.x1 << "," << r.y1 << ")";
}
} // namespace zorvane::platform

namespace zorvane::engine {
namespace {

using testing::At;
using testing::InkBounds;
using testing::MakeSprite;
using testing::Pixel;

// What a pixel holds where nothing was drawn; InkBounds measures against it.
constexpr Pixel kBackground{20, 24, 40, 255};
constexpr Pixel kWhite{255, 255, 255, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};

// The orthographic size is half the view's height in units: size 2 shows 4 units on 64 pixels, or
// 16 pixels per unit. Pixel y grows downwards while world y grows upwards.
struct ProjectionCase {
    const char* name;
    Vec3 cameraPosition;
    float orthographicSize;
    Vec3 spritePosition;
    Vec2 pivot;
    platform::IntRect expected; // on a 64x64 frame
};
class WorldProjection : public testing::RenderWorld, public ::testing::WithParamInterface<ProjectionCase> {};

// A one-unit sprite (10 texels at 10 per unit) lands where the orthographic camera puts it.
TEST_P(WorldProjection, PlacesSpritesByCameraPositionAndSize)
{
    const ProjectionCase& c = GetParam();
    camera->Owner().SetLocalPosition(c.cameraPosition);
    camera->orthographicSize = c.orthographicSize;
    auto& sprite = Add("Sprite", nullptr, c.spritePosition).AddComponent<SpriteRenderer>();
    sprite.sprite = MakeSprite(10, 10, 10.0f, &kWhite);
    sprite.sprite->pivot = c.pivot;
    EXPECT_EQ(InkBounds(Render(64, 64), kBackground), c.expected);
}

// At 16 pixels per unit the centred sprite covers 24 to 40. Moving it by (1, 0.5) adds 16 to x and
// takes 8 from y, giving 40 to 56 and 16 to 32. Size 4 halves the scale, so the sprite is 8 pixels
// wide, 28 to 36. With its pivot at the bottom left it extends right and up from the frame's
// centre at 32, 32.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldProjection,
    ::testing::Values(ProjectionCase{"centred", {0, 0, -10}, 2, {0, 0, 0}, {0.5f, 0.5f}, {24, 24, 40, 40}},
                      ProjectionCase{"right and up", {0, 0, -10}, 2, {1, 0.5f, 0}, {0.5f, 0.5f}, {40, 16, 56, 32}},
                      ProjectionCase{"camera follows", {1, 0.5f, -10}, 2, {1, 0.5f, 0}, {0.5f, 0.5f}, {24, 24, 40, 40}},
                      ProjectionCase{"wider view", {0, 0, -10}, 4, {0, 0, 0}, {0.5f, 0.5f}, {28, 28, 36, 36}},
                      ProjectionCase{"pivot bottom left", {0, 0, -10}, 2, {0, 0, 0}, {0.0f, 0.0f}, {32, 16, 48, 32}}),
    [](const auto& info) {
        // GoogleTest accepts no spaces in parameter names, so "camera follows" becomes
        // "camerafollows".
        std::string n = info.param.name;
        std::erase(n, ' ');
        return n;
    });

class SceneRendering : public testing::RenderWorld {};

TEST_F(SceneRendering, DrawsWorldSpritesBySortingOrderThenHierarchy)
{
    // Both sprites cover the centre, so the one drawn last shows. At equal order that is blue,
    // which is added after red.
    const struct {
        int first, second;
        Pixel centre;
    } cases[] = {{1, 0, kRed}, {0, 1, kBlue}, {0, 0, kBlue}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.centre));
        auto& red = Add("Red").AddComponent<SpriteRenderer>();
        red.sprite = MakeSprite(20, 20, 10.0f, &kRed);
        red.sortingOrder = c.first;
        auto& blue = Add("Blue").AddComponent<SpriteRenderer>();
        blue.sprite = MakeSprite(20, 20, 10.0f, &kBlue);
        blue.sortingOrder = c.second;
        EXPECT_EQ(At(Render(32, 32), 16, 16), c.centre);
        // Without this, the sprites of earlier cases would still compete for the centre pixel.
        world.engine.Destroy(&red.Owner());
        world.engine.Destroy(&blue.Owner());
    }
}

TEST_F(SceneRendering, DrawsSortedRotatedTintedSpritesLikeTheGolden)
{
    auto& back = Add("Back", nullptr, {-0.4f, 0.2f, 0}).AddComponent<SpriteRenderer>();
    back.sprite = MakeSprite(24, 16, 10.0f);
    // Back is added first, so at the same order as Front it would be drawn first and lie
    // underneath.
    back.sortingOrder = 2;
    back.Owner().SetLocalRotation(Quat::FromEulerZ(30.0f));
    back.color = {1.0f, 0.8f, 0.6f, 0.85f};
    auto& front = Add("Front", nullptr, {0.5f, -0.3f, 0}).AddComponent<SpriteRenderer>();
    front.sprite = MakeSprite(20, 20, 10.0f, &kWhite);
    front.color = {0.3f, 0.9f, 0.5f, 1.0f};
    front.Owner().SetLocalScale({1.5f, 0.75f, 1});
    EXPECT_TRUE(testing::MatchesGolden(Render(64, 64), "world_sprites"));
}

TEST_F(SceneRendering, SkipsInactiveObjectsAndDisabledComponents)
{
    // Each case sets a single flag, so every one of the four switches must hide the image by
    // itself.
    const struct {
        const char* name;
        bool hideParent, hideSelf, disableImage, disableCanvas;
    } cases[] = {
        {"inactive parent", true, false, false, false},
        {"inactive object", false, true, false, false},
        {"disabled image", false, false, true, false},
        {"disabled canvas", false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& canvas = AddCanvas({32, 32}, 0);
        GameObject& parent = Add("Parent", &canvas);
        auto& image = Add("Image", &parent).AddComponent<Image>();
        image.color = Color::White();
        image.size = {32, 32};
        // Seen white first, so the background colour below cannot come from an image that was
        // never drawn.
        EXPECT_EQ(At(Render(32, 32), 16, 16), kWhite);
        parent.SetActive(!c.hideParent);
        image.Owner().SetActive(!c.hideSelf);
        image.SetEnabled(!c.disableImage);
        canvas.GetComponent<Canvas>()->SetEnabled(!c.disableCanvas);
        EXPECT_EQ(At(Render(32, 32), 16, 16), kBackground);
        world.engine.Destroy(&canvas);
    }
}

// A camera canvas sorts with world objects (behind them at equal order); an overlay canvas
// comes last whatever its order.
TEST_F(SceneRendering, InterleavesCameraCanvasesWithTheWorldAndDrawsOverlaysLast)
{
    // The camera canvas has order 1. Sprite order 2 wins outright, 1 wins the tie, and 0 goes
    // behind the red canvas.
    const struct {
        int spriteOrder;
        Pixel left;
    } cases[] = {{2, kWhite}, {1, kWhite}, {0, kRed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spriteOrder);
        auto& sprite = Add("Sprite").AddComponent<SpriteRenderer>();
        sprite.sprite = MakeSprite(25, 25, 10.0f, &kWhite); // 20 pixels across
        sprite.sortingOrder = c.spriteOrder;
        GameObject& back = AddCanvas({32, 32}, 0, 1);
        back.GetComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceCamera;
        auto& red = Add("Red", &back).AddComponent<Image>();
        red.color = Color::FromBytes(255, 0, 0, 255);
        red.size = {32, 32};
        // Order -5 is below everything else here, yet this overlay must still end up on top.
        auto& blue = Add("Blue", &AddCanvas({32, 32}, 0, -5)).AddComponent<Image>();
        blue.color = Color::FromBytes(0, 0, 255, 255);
        blue.size = {8, 8};
        const platform::RgbaImage frame = Render(32, 32);
        // Blue spans pixels 12 to 20, the sprite 6 to 26 and red the whole frame. So 16 has all
        // three stacked, 9 has the sprite against red, and 2 has red alone.
        EXPECT_EQ(At(frame, 16, 16), kBlue);
        EXPECT_EQ(At(frame, 9, 16), c.left);
        EXPECT_EQ(At(frame, 2, 2), kRed);
        world.engine.Destroy(&sprite.Owner());
        world.engine.Destroy(&back);
        // The overlay canvas was created inline, so it is reached as the blue image's parent.
        world.engine.Destroy(blue.Owner().Parent());
    }
}

// Inside a canvas, particle positions and sizes are read in the canvas's units.
TEST_F(SceneRendering, DrawsParticleSystemsInsideACanvasInCanvasUnits)
{
    GameObject& canvas = AddCanvas({16, 16}, 0); // two pixels per unit on 32x32
    auto& system = Add("Sparks", &canvas, {4, 0, 0}).AddComponent<ParticleSystem>();
    // Nothing plays on waking, so the particle set by hand below is the only one to draw.
    system.playOnAwake = false;
    Particle p;
    // The particle takes the object's own position rather than a zero offset from it.
    p.position = system.Owner().Position();
    p.size = 4.0f;
    p.remainingLifetime = 1.0f;
    world.engine.Wake(scene);
    system.SetParticles({&p, 1});
    // Four units right of the centre is pixel 16 + 4 * 2 = 24. A size of 4 units makes 8 pixels,
    // so the particle covers 20 to 28 across and 12 to 20 down, and the two background samples lie
    // outside it.
    const platform::RgbaImage frame = Render(32, 32);
    EXPECT_GT(At(frame, 24, 16)[0], 200);
    EXPECT_EQ(At(frame, 16, 16), kBackground);
    EXPECT_EQ(At(frame, 24, 10), kBackground);
}

TEST_F(SceneRendering, FillsHalfAnImageFromTheLeftLikeTheGolden)
{
    GameObject& canvas = AddCanvas({96, 64}, 0);
    auto& photo = Add("Photo", &canvas, {0, 8, 0}).AddComponent<Image>();
    photo.sprite = MakeSprite(40, 24, 100.0f);
    photo.size = {80, 40};
    photo.fillAmount = 0.5f;
    auto& bar = Add("Bar", &canvas, {0, -22, 0}).AddComponent<Image>();
    bar.color = Color::FromBytes(255, 208, 37, 255);
    bar.size = {80, 8};
    bar.fillAmount = 0.75f;
    const platform::RgbaImage frame = Render(96, 64);
    // One unit is one pixel here. The photo's full box is 8 to 88 across, and half of it ends at
    // 48. Pixel 40, 30 is in the picture's left half; squeezed into the filled part, it would come
    // from the right half.
    EXPECT_EQ(At(frame, 10, 10), kRed);
    EXPECT_EQ(At(frame, 40, 30), kBlue);
    EXPECT_EQ(At(frame, 49, 10), kBackground); // the right half is cut, not squeezed
    // The bar has no sprite and is filled as well: 0.75 of 80 is 60, so it ends at 68, between the
    // two samples.
    EXPECT_EQ(At(frame, 66, 54), (Pixel{255, 208, 37, 255}));
    EXPECT_EQ(At(frame, 69, 54), kBackground);
    EXPECT_TRUE(testing::MatchesGolden(frame, "half_filled_image"));
}

void InvertSpan(platform::KernelSpan& s, const platform::KernelParams&)
{
    // Alpha is left alone, so opaque red turns into opaque cyan.
    platform::ShadeGroups(s, [](platform::Group& g) { g.r = 1.0f - g.r, g.g = 1.0f - g.g, g.b = 1.0f - g.b; });
}

class InvertEffect final : public SpriteEffect {
public:
    bool MakeKernel(float time, platform::PixelKernel& kernel) const override
    {
        seenTime = time;
        kernel.shade = &InvertSpan;
        return true;
    }
    // Mutable because MakeKernel is const. It starts at -1, so a time of zero or more shows that
    // MakeKernel ran.
    mutable float seenTime = -1.0f;
};

TEST_F(SceneRendering, AppliesTheObjectsShaderEffectToItsImageAndSpriteOnly)
{
    GameObject& canvas = AddCanvas({32, 32}, 0);
    GameObject& left = Add("Left", &canvas, {-8, 0, 0});
    auto& image = left.AddComponent<Image>();
    image.sprite = MakeSprite(4, 4, 100.0f, &kRed);
    image.size = {16, 32};
    auto& effect = left.AddComponent<InvertEffect>();
    auto& right = Add("Right", &canvas, {8, 0, 0}).AddComponent<Image>();
    // Both images share one sprite, so an effect tied to the sprite instead of the object would
    // tint this one too.
    right.sprite = image.sprite;
    right.size = {16, 32};
    // Moves the clock on from its start, so the time check below compares more than an initial
    // value.
    world.Frames(4);
    const platform::RgbaImage frame = Render(32, 32);
    EXPECT_EQ(At(frame, 8, 16), (Pixel{0, 255, 255, 255}));
    EXPECT_EQ(At(frame, 24, 16), kRed);
    EXPECT_FLOAT_EQ(effect.seenTime, static_cast<float>(world.engine.TimeSinceStart()));
    effect.SetEnabled(false);
    EXPECT_EQ(At(Render(32, 32), 8, 16), kRed);
}

// Red that pulses with the kernel's time, so a frame shaded at another time shows.
void PulseSpan(platform::KernelSpan& s, const platform::KernelParams& params)
{
    // The factor stays between 0.1 and 0.9, so red neither vanishes nor clips and a change of time
    // remains visible.
    const float pulse = 0.5f + 0.4f * std::sin(params.time * 5.0f);
    platform::ShadeGroups(s, [&](platform::Group& g) { g.r = g.r * pulse; });
}

class PulseEffect final : public SpriteEffect {
public:
    bool MakeKernel(float time, platform::PixelKernel& kernel) const override
    {
        kernel.shade = &PulseSpan;
        // The shade function keeps no state of its own, so the time reaches it through the
        // kernel's parameters.
        kernel.params.time = time;
        return true;
    }
};

// Opaque noise, so a resample off by a fraction of a texel shows.
SpritePtr NoisePhoto(int seed)
{
    auto texture = std::make_shared<Texture>();
    texture->width = 90, texture->height = 70;
    texture->rgba.resize(static_cast<size_t>(texture->width) * texture->height * 4);
    std::mt19937 random(seed);
    // Every fourth byte is alpha and stays 255. The generator's sequence is fixed by its seed, so
    // seeds 1 and 2 give two different but repeatable photos.
    for (size_t i = 0; i < texture->rgba.size(); ++i) texture->rgba[i] = i % 4 == 3 ? 255 : random() % 256;
    return Sprite::WholeTexture(std::move(texture), {0.5f, 0.5f}, 30.0f);
}

// A photo that rests, moves, rests, changes to another and rests again, with and without an
// effect, under a sprite that moves every frame: a renderer that keeps what it drew gives each
// frame as a fresh renderer draws it.
TEST_F(SceneRendering, GivesAPhotoAtRestAsAFreshRendererDrawsIt)
{
    for (const bool effect : {false, true}) {
        SCOPED_TRACE(effect ? "with an effect" : "without");
        auto& photo = Add("Photo", nullptr, {0.1f, -0.05f, 0}).AddComponent<SpriteRenderer>();
        photo.sprite = NoisePhoto(1);
        if (effect) photo.Owner().AddComponent<PulseEffect>();
        auto& dot = Add("Dot").AddComponent<SpriteRenderer>();
        dot.sprite = MakeSprite(8, 8, 10.0f, &kWhite);
        dot.color = {1.0f, 0.5f, 0.2f, 0.6f};
        dot.sortingOrder = 1;
        // Frames 0 to 4 rest, 5 moves the photo, 6 to 9 rest, 10 swaps its sprite and 11 to 15
        // rest again.
        for (int frame = 0; frame < 16; ++frame) {
            SCOPED_TRACE(frame);
            if (frame == 5) photo.Owner().SetLocalPosition({0.105f, -0.05f, 0}); // a twelfth of a pixel
            if (frame == 10) photo.sprite = NoisePhoto(2);
            // The dot is translucent and crosses the photo, so the photo must be right both
            // beneath it and where it has just been.
            dot.Owner().SetLocalPosition({-1.0f + 0.1f * static_cast<float>(frame), 0.3f, 0});
            // The clock advances before both renders, so they shade at the same time while a
            // result kept from the last frame is out of date for the pulse.
            world.Frames(1);
            const platform::RgbaImage kept = Render(64, 64);
            // Has no earlier frames to reuse, unlike the fixture's renderer, which lives through
            // the whole test.
            SceneRenderer fresh;
            platform::FrameBuffer afresh(64, 64);
            fresh.Render(world.engine, *camera, afresh);
            // Compares every byte with no tolerance and stops at the first frame that differs,
            // which the trace names.
            ASSERT_TRUE(kept.pixels == afresh.ToImage().pixels);
        }
        world.engine.Destroy(&photo.Owner());
        world.engine.Destroy(&dot.Owner());
    }
}

} // namespace
} // namespace zorvane::engine
