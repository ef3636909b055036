/*
 * Checks the ready-made tweens for fades, colours, scales, moves and shakes, then their timing
 * inside a running engine. The maker tests pass their own TweenManager and step it by hand; the
 * engine tests leave the manager out, so the tweens advance with the engine's frames. Shake tests
 * seed the shared random generator before they create a shake, so its path can be repeated. A
 * shake adds an offset to the position and removes it at its end or on a kill, which lets two of
 * them run on one object.
 */
#include "engine/tween/Tween.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Widgets.hpp"

#include "support/CaseName.hpp"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace zorvane::engine;

namespace {

constexpr float kFrame = 1.0f / 30.0f;

void Frames(TweenManager& tweens, int count)
{
    for (int i = 0; i < count; ++i) tweens.Update(kFrame);
}

// Offsets from the origin after each update until the shake completes.
std::vector<Vec3> ShakeOffsets(TweenManager& tweens, GameObject& object, const ShakeSettings& s)
{
    const Vec3 origin = object.LocalPosition();
    TweenHandle shake =
        Tween::ShakePosition(object, s.duration, s.strength, s.vibrato, s.randomness, s.snapping, s.fadeOut, tweens);
    std::vector<Vec3> offsets;
    // The cap ends the loop if a shake does not complete; callers then see 1000 entries. The last
    // entry is taken after the completing update, so it shows the position the shake leaves
    // behind.
    while (!shake.IsComplete() && offsets.size() < 1000) {
        tweens.Update(kFrame);
        offsets.push_back(object.LocalPosition() - origin);
    }
    return offsets;
}

} // namespace

TEST(TweenMakers, FadeChangesOnlyAlphaOfImagesAndTexts)
{
    TweenManager tweens;
    Image image;
    RichText text;
    image.color = {0.2f, 0.4f, 0.6f, 1.0f};
    text.color = {0.9f, 0.8f, 0.7f, 0.0f};
    Tween::FadeTo(image, 0.0f, 0.5f, tweens);
    Tween::FadeTo(text, 1.0f, 0.5f, tweens);
    Frames(tweens, 7);
    EXPECT_GT(image.color.a, 0.0f);
    EXPECT_LT(image.color.a, 1.0f);
    Frames(tweens, 8);
    EXPECT_EQ(image.color, (Color{0.2f, 0.4f, 0.6f, 0.0f}));
    EXPECT_EQ(text.color, (Color{0.9f, 0.8f, 0.7f, 1.0f}));
}

TEST(TweenMakers, ColourScaleAndMoveReachTheirEnds)
{
    TweenManager tweens;
    Image image;
    RichText text;
    GameObject uniform;
    GameObject stretched;
    GameObject moved;
    moved.SetLocalPosition({1.0f, 1.0f, 0.0f});
    const Color yellow = Color::FromBytes(255, 235, 4, 255);
    Tween::ColorTo(image, yellow, 0.1f, tweens);
    Tween::ColorTo(text, Color{0.0f, 0.0f, 1.0f, 1.0f}, 0.1f, tweens);
    Tween::ScaleTo(uniform, 1.1f, 1.0f, tweens);
    Tween::ScaleTo(stretched, Vec3{2.0f, 0.5f, 1.0f}, 1.0f, tweens);
    Tween::LocalMoveTo(moved, {-3.0f, 4.0f, 0.0f}, 1.0f, tweens);
    // Half a second: the 0.1 s colour tweens finished on update 3, the 1 s tweens are midway.
    Frames(tweens, 15);
    EXPECT_EQ(image.color, yellow);
    EXPECT_GT(uniform.LocalScale().x, 1.0f);
    EXPECT_EQ(uniform.LocalScale().x, uniform.LocalScale().z);
    EXPECT_GT(moved.LocalPosition().y, 1.0f);
    Frames(tweens, 15);
    EXPECT_EQ(text.color, (Color{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(uniform.LocalScale(), (Vec3{1.1f, 1.1f, 1.1f}));
    EXPECT_EQ(stretched.LocalScale(), (Vec3{2.0f, 0.5f, 1.0f}));
    EXPECT_EQ(moved.LocalPosition(), (Vec3{-3.0f, 4.0f, 0.0f}));
}

namespace zorvane::engine {
// Has to sit in the namespace of ShakeSettings, where GoogleTest finds it by argument-dependent
// lookup.
void PrintTo(const ShakeSettings& s, std::ostream* out)
{
    *out << s.duration << " s, strength " << s.strength << ", vibrato " << s.vibrato << ", randomness " << s.randomness
         << (s.fadeOut ? ", fade-out" : "");
}
} // namespace zorvane::engine

class ShakeBounds : public ::testing::TestWithParam<ShakeSettings> {};

// Every update stays inside the strength (shrinking to 0 with fade-out), the object really
// moves, only in the plane, and is back where it started on the update the shake completes.
TEST_P(ShakeBounds, StaysWithinStrengthAndEndsAtTheOrigin)
{
    const ShakeSettings s = GetParam();
    Random::Seed(11);
    TweenManager tweens;
    GameObject object;
    object.SetLocalPosition({3.0f, -2.0f, 1.0f});
    const std::vector<Vec3> offsets = ShakeOffsets(tweens, object, s);
    // One offset per update: 0.5 s gives 15, 0.1 s gives 3. lround absorbs the float error of the
    // product.
    ASSERT_EQ(offsets.size(), static_cast<size_t>(std::lround(s.duration * 30.0f)));
    float largest = 0.0f;
    for (size_t i = 0; i < offsets.size(); ++i) {
        SCOPED_TRACE(i);
        const float time = static_cast<float>(i + 1) * kFrame;
        // offsets[i] is taken after i + 1 updates. With fade-out, 1 s and strength 2, i = 14 means
        // 0.5 s and a bound of 1; at the last update the bound is about 0 and the slack below
        // covers rounding.
        const float bound = s.fadeOut ? s.strength * (1.0f - time / s.duration) : s.strength;
        EXPECT_LE(offsets[i].Magnitude(), bound + 1e-4f);
        EXPECT_EQ(offsets[i].z, 0.0f);
        largest = std::max(largest, offsets[i].Magnitude());
    }
    // Without this a shake that stands still would satisfy the bounds.
    EXPECT_GT(largest, 0.5f * s.strength);
    EXPECT_NEAR(offsets.back().Magnitude(), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Settings, ShakeBounds,
                         ::testing::Values(ShakeSettings{0.5f, 10.0f, 10, 90.0f, false, false},
                                           ShakeSettings{0.1f, 10.0f, 10, 90.0f, false, false},
                                           ShakeSettings{1.0f, 2.0f, 20, 180.0f, false, true},
                                           ShakeSettings{0.3f, 1.0f, 10, 0.0f, false, true}),
                         zorvane::testing::PrintedName());

TEST(ShakePosition, SnappingKeepsTheOffsetOnWholeUnits)
{
    Random::Seed(5);
    TweenManager tweens;
    GameObject object;
    for (const Vec3& offset : ShakeOffsets(tweens, object, {0.5f, 4.0f, 10, 90.0f, true, false})) {
        EXPECT_EQ(offset.x, std::round(offset.x));
        EXPECT_EQ(offset.y, std::round(offset.y));
    }
}

TEST(ShakePosition, RepeatsItsPathForTheSameSeed)
{
    auto run = [](uint64_t seed) {
        // Random state is shared between runs, so each run seeds before the shake is made.
        Random::Seed(seed);
        TweenManager tweens;
        GameObject object;
        return ShakeOffsets(tweens, object, {0.5f, 10.0f, 10, 90.0f, false, false});
    };
    EXPECT_EQ(run(3), run(3));
    EXPECT_NE(run(3), run(4));
}

// A short shake started during a long one adds its own offset and takes all of it away
// when it ends: from then on the object follows the long shake alone.
TEST(ShakePosition, OverlappingShakesCompose)
{
    const ShakeSettings loop{0.5f, 10.0f, 10, 90.0f, false, false};
    Random::Seed(21);
    TweenManager alone;
    GameObject reference;
    // The reference runs to its end before the reseed, so both long shakes start from the same
    // random state.
    const std::vector<Vec3> expected = ShakeOffsets(alone, reference, loop);

    Random::Seed(21);
    TweenManager tweens;
    GameObject object;
    Tween::ShakePosition(object, loop.duration, loop.strength, 10, 90.0f, false, false, tweens);
    Frames(tweens, 4);
    TweenHandle extra = Tween::ShakePosition(object, 0.1f, 5.0f, 10, 90.0f, false, false, tweens);
    float largestDifference = 0.0f;
    for (size_t i = 4; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        tweens.Update(kFrame);
        const float difference = (object.LocalPosition() - expected[i]).Magnitude();
        // extra starts after 4 updates and lasts 3, so it covers i = 4, 5 and 6 and completes on i
        // = 6. From i = 7 the object must match the lone shake.
        if (i < 7) {
            EXPECT_LE(difference, 5.0f + 1e-4f);
            largestDifference = std::max(largestDifference, difference);
        } else {
            EXPECT_TRUE(extra.IsComplete());
            EXPECT_NEAR(difference, 0.0f, 1e-4f);
        }
    }
    EXPECT_GT(largestDifference, 2.5f);
    EXPECT_NEAR(object.LocalPosition().Magnitude(), 0.0f, 1e-4f);
}

TEST(ShakePosition, KillTakesTheOffsetBack)
{
    Random::Seed(9);
    TweenManager tweens;
    GameObject object;
    object.SetLocalPosition({1.0f, 2.0f, 0.0f});
    TweenHandle first = Tween::ShakePosition(object, 1.0f, 3.0f, 10, 90.0f, false, false, tweens);
    Tween::ShakePosition(object, 1.0f, 3.0f, 10, 90.0f, false, false, tweens);
    Frames(tweens, 5);
    ASSERT_GT((object.LocalPosition() - Vec3{1.0f, 2.0f, 0.0f}).Magnitude(), 0.1f);
    // first goes by its handle and the second shake by KillAll, so both ways of killing have to
    // take their offset back.
    first.Kill();
    tweens.KillAll();
    const Vec3 after = object.LocalPosition();
    EXPECT_NEAR(after.x, 1.0f, 1e-4f);
    EXPECT_NEAR(after.y, 2.0f, 1e-4f);
    Frames(tweens, 5);
    // Exact this time, since nothing may write the position after the kills.
    EXPECT_EQ(object.LocalPosition(), after);
}

namespace {

// Builds its tweens in Start, as the module's behaviours do.
class Builder final : public Behaviour {
public:
    // Must be set before the scene wakes: calling an empty std::function throws.
    std::function<void(Builder&)> build;
    void Start() override { build(*this); }
};

struct EngineScene {
    EngineScene() : scene(engine.CreateScene("Tweens"))
    {
        object = &scene.AddRoot(std::make_unique<GameObject>("Photo"));
        image = &object->AddComponent<Image>();
        builder = &object->AddComponent<Builder>();
    }
    void Run(int frames)
    {
        // Skipped once the scene is live, so a test can run some frames, look, and continue the
        // same run.
        if (!scene.live) engine.Wake(scene);
        engine.RunFrames(frames);
    }

    // Has to be declared before scene, because members are initialised in declaration order and
    // scene comes from engine.CreateScene.
    Engine engine;
    Scene& scene;
    GameObject* object = nullptr;
    Image* image = nullptr;
    Builder* builder = nullptr;
};

} // namespace

TEST(TweenInEngine, TweenMadeInAHookAdvancesInThatFrame)
{
    EngineScene world;
    world.builder->build = [&](Builder&) { Tween::FadeTo(*world.image, 0.0f, 1.0f).SetEase(Ease::Linear); };
    world.Run(1);
    // One step of 1/30 has already been applied; a tween that waited for the next frame would
    // leave alpha at 1.
    EXPECT_NEAR(world.image->color.a, 1.0f - 1.0f / 30.0f, 1e-5f);
}

// The frame loop's first frame already advances by 1/30, so 4.2 s have passed at the end of
// the frame with index 125.
TEST(TweenInEngine, SlideshowFadeCompletesAtFourPointTwoSeconds)
{
    EngineScene world;
    int64_t completedOn = -1;
    world.builder->build = [&](Builder& self) {
        // The fades are created together in Start but wait their turn in the sequence: the first
        // begins after the 4 s interval, so 126 updates pass before it completes.
        Tween::NewSequence(self)
            .AppendInterval(4.0f)
            .Append(Tween::FadeTo(*world.image, 0.0f, 0.2f).OnComplete([&] { completedOn = Time::FrameCount(); }))
            .Append(Tween::FadeTo(*world.image, 1.0f, 0.2f))
            .AppendInterval(4.0f);
    };
    world.Run(125);
    EXPECT_EQ(completedOn, -1);
    world.Run(1);
    EXPECT_EQ(completedOn, 125);
    // Still exactly 0: the fade back to 1 has not written yet.
    EXPECT_EQ(world.image->color.a, 0.0f);
}
