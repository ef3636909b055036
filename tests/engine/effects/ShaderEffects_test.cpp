/*
 * Exercises shader effects from attachment to drawn pixel. The name table comes first, since
 * finding and removing an effect both go by kind name. The middle tests attach effects in code or
 * load them from scene JSON, then look them up on the object and compare addresses or field
 * values. The last test renders a canvas image and reads one pixel after each change to its
 * effect.
 */
#include "engine/effects/ShaderEffects.hpp"

#include "engine/effects/EffectTypes.hpp"
#include "engine/effects/ShaderEffectTable.hpp"
#include "engine/render/RenderWorld.hpp"
#include "support/World.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zorvane::engine {
namespace {

// The kind names are how an attached effect is found again: they are fixed, in enum order.
constexpr const char* kKindNames[] = {"Grayscale",     "FourColourGradient",
                                      "Compression",   "Distortion",
                                      "Frozen",        "Gold",
                                      "Grass",         "Heat",
                                      "Lightning",     "Liquid",
                                      "AnimatedNoise", "ScrollZoom",
                                      "PlasmaRainbow", "ShinyReflection"};

TEST(ShaderEffectKind, NamesAreFixedAndReadBack)
{
    // This must stop the test on failure: the loop indexes both lists with the same i and would
    // run past a shorter kind list.
    ASSERT_EQ(AllShaderEffectKinds().size(), std::size(kKindNames));
    for (size_t i = 0; i < std::size(kKindNames); ++i) {
        const ShaderEffectKind kind = AllShaderEffectKinds()[i];
        // Both directions are compared with the fixed list, so two swapped names fail even if the
        // two lookups agree with each other.
        EXPECT_EQ(KindName(kind), kKindNames[i]);
        EXPECT_EQ(KindFromName(kKindNames[i]), kind);
    }
    EXPECT_FALSE(KindFromName(""));
    EXPECT_FALSE(KindFromName("grayscale")) << "names are case-sensitive";
    EXPECT_FALSE(KindFromName("GrayscaleEffect"));
}

TEST(ShaderEffects, AnEffectOfEachKindIsFoundByItsNameAlone)
{
    testing::World world;
    for (const ShaderEffectKind kind : AllShaderEffectKinds()) {
        SCOPED_TRACE(std::string(KindName(kind)));
        GameObject object("Photo");
        ShaderEffect& effect = AttachEffect(object, kind);
        EXPECT_EQ(effect.Kind(), kind);
        EXPECT_EQ(&effect.Owner(), &object);
        EXPECT_EQ(FindEffect(object, KindName(kind)), &effect);
        // A lookup that ignored the name would pass the check above, so the other 13 kind names
        // must each miss.
        for (const ShaderEffectKind other : AllShaderEffectKinds())
            if (other != kind) {
                EXPECT_EQ(FindEffect(object, KindName(other)), nullptr) << KindName(other);
            }
    }
}

TEST(ShaderEffects, ARemovedEffectIsNotFoundAtOnceAndGoesAtTheEndOfTheFrame)
{
    testing::World world;
    GameObject& photo = world.engine.CreateScene("S").AddRoot(std::make_unique<GameObject>("Photo"));
    // Gold is the bystander: its address is compared at the end to show that removing its
    // neighbour left it alone.
    auto& gold = AttachEffect<GoldEffect>(photo);
    AttachEffect<GrayscaleEffect>(photo);
    EXPECT_FALSE(RemoveEffect(photo, "")) << "an empty name removes nothing";
    EXPECT_FALSE(RemoveEffect(photo, "Sepia"));
    EXPECT_EQ(photo.Components().size(), 2u);

    EXPECT_TRUE(RemoveEffect(photo, "Grayscale"));
    EXPECT_EQ(FindEffect(photo, "Grayscale"), nullptr);
    EXPECT_EQ(photo.Components().size(), 2u) << "still there until the frame ends";
    // The component is still in the list here, so a second removal has to skip one that is already
    // marked as going.
    EXPECT_FALSE(RemoveEffect(photo, "Grayscale")) << "already removed";
    world.Frames(1);
    EXPECT_EQ(photo.Components().size(), 1u);
    EXPECT_EQ(FindEffect(photo, "Gold"), &gold);
}

TEST(ShaderEffects, SceneFilesNameTheEffectsAndSetTheirValues)
{
    testing::World world;
    // Registration precedes the load, because the JSON refers to the effects by type name.
    RegisterEffectTypes();
    world.Load(R"({"name": "S", "objects": [{"name": "Photo", "components": [
        {"type": "DistortionEffect", "fields": {"offsetX": 3, "offsetY": 2.5, "autoWaveX": true}},
        {"type": "FourColourGradientEffect", "enabled": false, "fields": {"colour3": [1, 0, 0, 0.5]}}]}]})");
    const GameObject& photo = world.Object("Photo");
    const auto* distortion = dynamic_cast<const DistortionEffect*>(FindEffect(photo, "Distortion"));
    ASSERT_NE(distortion, nullptr);
    EXPECT_EQ(distortion->offsetX, 3.0f);
    EXPECT_EQ(distortion->offsetY, 2.5f);
    // A JSON true reads as 1, while autoWaveY, absent from the JSON, stays 0.
    EXPECT_EQ(distortion->autoWaveX, 1.0f);
    EXPECT_EQ(distortion->autoWaveY, 0.0f);
    const auto* gradient = dynamic_cast<const FourColourGradientEffect*>(FindEffect(photo, "FourColourGradient"));
    ASSERT_NE(gradient, nullptr) << "a disabled effect is still attached";
    // The scene key colour3 lands in bottomLeft; the channels are copied into a Color for the
    // comparison.
    const platform::ColorF read = gradient->bottomLeft;
    EXPECT_EQ((Color{read.r, read.g, read.b, read.a}), (Color{1.0f, 0.0f, 0.0f, 0.5f}));
}

// One red image fills the whole 32x32 canvas, so the centre pixel shows the effect's output with
// no edge or background mixed in.
class EffectRendering : public testing::RenderWorld {
protected:
    EffectRendering()
    {
        static constexpr testing::Pixel kRed{255, 0, 0, 255};
        GameObject& canvas = AddCanvas({32, 32}, 0);
        auto& image = Add("Photo", &canvas).AddComponent<Image>();
        image.sprite = testing::MakeSprite(4, 4, 100.0f, &kRed);
        image.size = {32, 32};
        photo = &image.Owner();
    }
    // Renders anew on each call, so a change made to the effect shows in the next reading.
    testing::Pixel Centre() { return testing::At(Render(32, 32), 16, 16); }
    GameObject* photo = nullptr;
};

// Red in gray is its luma: 0.299 of full.
TEST_F(EffectRendering, TheRendererDrawsTheAttachedEffectUntilItIsRemovedOrDisabled)
{
    // 0.299 * 255 is 76.2, which gives 76 in each channel.
    constexpr testing::Pixel kRed{255, 0, 0, 255}, kGray{76, 76, 76, 255};
    auto& gray = AttachEffect<GrayscaleEffect>(*photo);
    EXPECT_EQ(Centre(), kGray);
    gray.amount = 0.0f;
    EXPECT_EQ(Centre(), kRed);
    gray.amount = 1.0f;
    gray.SetEnabled(false);
    EXPECT_EQ(Centre(), kRed);
    // Enabled again first, so that the red below comes from the removal and not from the effect
    // being disabled.
    gray.SetEnabled(true);
    ASSERT_TRUE(RemoveEffect(*photo, "Grayscale"));
    EXPECT_EQ(Centre(), kRed) << "a removed effect stops drawing before the frame ends";
}

} // namespace
} // namespace zorvane::engine
