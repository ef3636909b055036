#include "engine/audio/AudioSource.hpp"
#include "support/World.hpp"
#include "zorvane/beat/AudioAsyncScale.hpp"
#include "zorvane/beat/AudioSpectrum.hpp"
#include "zorvane/beat/AudioSyncBar.hpp"
#include "zorvane/beat/AudioSyncColor.hpp"

#include <gtest/gtest.h>

namespace zorvane {
namespace {

constexpr int kRate = 44100;
constexpr int kFrameSamples = kRate / 30;

// The spectrum level is the lowest bin of the mix times 100, and a constant signal c reads
// 2c there; so a clip holding level / 200 for one frame each plays the given levels.
engine::AudioClipPtr LevelClip(const std::vector<float>& levels)
{
    std::vector<float> samples;
    for (float level : levels) samples.insert(samples.end(), kFrameSamples * 2, level / 200.0f);
    return std::make_shared<engine::AudioClip>(kRate, 2, std::move(samples));
}

class SyncersTest : public ::testing::Test {
protected:
    void Play(const std::string& syncers, const std::vector<float>& levels)
    {
        world.Load(R"({"name": "S", "objects": [
            {"name": "Level", "components": [{"type": "AudioSpectrum"}]},
            {"name": "Song", "components": [{"type": "AudioSource"}]},
            {"name": "Slider", "components": [{"type": "Slider", "fields": {"maxValue": 40}}]},)" +
                   syncers + "]}");
        world.Frames(1);
        auto* song = world.Object("Song").GetComponent<engine::AudioSource>();
        song->clip = LevelClip(levels);
        song->Play(); // heard from the next frame on
    }
    testing::World world;
};

TEST_F(SyncersTest, SpectrumLevelFollowsTheLowestBinOfTheMix)
{
    Play(R"({"name": "X"})", {10, 10, 50, 50});
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        world.Frames(1);
        seen.push_back(AudioSpectrum::spectrumValue());
    }
    EXPECT_NEAR(seen[0], 10.0f, 0.01f);
    EXPECT_NEAR(seen[3], 50.0f, 0.01f);
}

TEST_F(SyncersTest, CrossingsEitherWayAreBeatsWhenFarEnoughApart)
{
    // Up at frame 8 and down at frame 18: two beats; up again at 20, under timeStep: none.
    std::vector<float> levels(30, 10.0f);
    for (int f = 8; f < 18; ++f) levels[f] = 50.0f;
    levels[20] = levels[21] = 50.0f;
    Play(R"({"name": "Bar", "components": [{"type": "Image", "fields": {"fillAmount": 0}},
        {"type": "AudioSyncBar", "fields": {"bias": 30, "timeStep": 0.2, "timeToBeat": 0.1,
         "restSmoothTime": 3, "restfillValue": 0, "beatfillValue": 1}}]})",
         levels);
    auto* image = world.Object("Bar").GetComponent<engine::Image>();
    std::vector<float> fills;
    for (int i = 0; i < 24; ++i) {
        world.Frames(1);
        fills.push_back(image->fillAmount);
    }
    // The move writes its start value, then a third of the way each frame up to the target.
    EXPECT_FLOAT_EQ(fills[8], 0.0f);
    EXPECT_NEAR(fills[9], 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(fills[10], 2.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(fills[11], 1.0f, 1e-5f);
    EXPECT_LT(fills[17], fills[13]) << "at rest it eases back";
    EXPECT_NEAR(fills[19] - fills[18], (1.0f - fills[18]) / 3.0f, 1e-5f) << "the falling crossing moves it again";
    EXPECT_GT(fills[20], fills[19]) << "a beat at 20 would have restarted the move from where it was";
}

TEST_F(SyncersTest, RestEasesBackAndABeatMidwayRestartsFromWhereTheValueIs)
{
    std::vector<float> levels(40, 10.0f);
    for (int f = 5; f < 9; ++f) levels[f] = 50.0f; // up at 5, down at 9: both beats
    Play(R"({"name": "Zoom", "components": [{"type": "AudioAsyncScale", "fields": {
        "timeStep": 0.1, "timeToBeat": 0.3, "restSmoothTime": 6, "beatScale": [2, 2, 2], "restScale": [1, 1, 1],
        "beatSlider": "Slider"}}]})",
         levels);
    auto& zoom = world.Object("Zoom");
    world.Frames(9);
    const float midway = zoom.LocalScale().x;
    EXPECT_GT(midway, 1.2f);
    EXPECT_LT(midway, 2.0f);
    world.Frames(1); // frame 9: the restart writes its start value unchanged
    EXPECT_NEAR(zoom.LocalScale().x, midway, 1e-5f);
    world.Frames(10);
    EXPECT_FLOAT_EQ(zoom.LocalScale().x, 2.0f);
    world.Frames(15);
    EXPECT_LT(zoom.LocalScale().x, 1.05f) << "eased back toward rest at 6 per second";
}

TEST_F(SyncersTest, BeatSliderSetsTheThresholdFromTheNextFrame)
{
    // A dip from 35 to 20 crosses a threshold of 30 but not one of 40.
    std::vector<float> levels(30, 35.0f);
    levels[8] = levels[20] = 20.0f;
    Play(R"({"name": "Zoom", "components": [{"type": "AudioAsyncScale", "fields": {
        "timeStep": 0, "timeToBeat": 0.1, "beatScale": [2, 2, 2], "restScale": [1, 1, 1], "beatSlider": "Slider"}}]})",
         levels);
    auto* zoom = world.Object("Zoom").GetComponent<AudioAsyncScale>();
    world.Frames(12);
    EXPECT_FLOAT_EQ(zoom->bias, 40.0f);
    EXPECT_EQ(world.Object("Zoom").LocalScale().x, 1.0f) << "no crossing of 40";
    world.Object("Slider").GetComponent<engine::Slider>()->SetValue(10.0f);
    world.Frames(1);
    EXPECT_FLOAT_EQ(zoom->bias, 30.0f);
    world.Frames(14);
    EXPECT_FLOAT_EQ(world.Object("Zoom").LocalScale().x, 2.0f) << "the dip at 20 crossed 30";
}

TEST_F(SyncersTest, ColourSyncerWithoutBeatColoursGoesWhite)
{
    std::vector<float> levels(20, 10.0f);
    levels[2] = 50.0f;
    Play(R"({"name": "Tint", "components": [{"type": "Image", "fields": {"color": [0, 0, 0, 1]}},
        {"type": "AudioSyncColor", "fields": {"bias": 30, "timeToBeat": 0.1, "restColor": [0, 0, 0, 1]}}]})",
         levels);
    world.Frames(9);
    EXPECT_EQ(world.Object("Tint").GetComponent<engine::Image>()->color, engine::Color::White());
}

} // namespace
} // namespace zorvane
