/*
 * Checks that choosing an effect option leaves the photo with the expected attached effect, beat
 * syncers, panel marks and remembered names. One table holds the expected end state per option and
 * feeds two routes: a parameterised test that invokes handlers by name on a small scene built in
 * JSON, and a test that clicks the buttons of the real edit scene in table order. Types must be
 * registered before either scene is loaded, and a frame must run before label colours are read.
 * The remaining tests cover what depends on history: the first choice, repeated choices, beats and
 * closing the panel.
 */
#include "zorvane/effects/EffectsController.hpp"

#include "embed/EmbedHost.hpp"
#include "engine/core/Registry.hpp"
#include "engine/effects/EffectTypes.hpp"
#include "engine/effects/ShaderEffectTable.hpp"
#include "engine/effects/ShaderEffects.hpp"
#include "engine/render/SpriteAssets.hpp"
#include "engine/tween/TweenManager.hpp"
#include "support/LogCapture.hpp"
#include "support/World.hpp"
#include "zorvane/beat/AudioAsyncBlink.hpp"
#include "zorvane/beat/AudioAsyncScale.hpp"
#include "zorvane/beat/AudioProcessor.hpp"
#include "zorvane/beat/BeatDetection.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvane {
namespace {

using engine::Color;
using engine::ShaderEffect;
using nlohmann::json;

// Text colour expected on the chosen option's label. It is compared with ==, without tolerance, so
// a slightly different shade counts as not chosen.
constexpr Color kYellow = Color::FromBytes(255, 208, 37, 255);

// The options in panel order, and their objects in the edit scene.
constexpr const char* kOptionKeys[] = {
    "none",           "blinker",     "blinkerZoom", "blackWhite", "beatZoom", "blackWhiteZoom", "vibrationMagic",
    "dGradient",      "compression", "distortion",  "frozen",     "gold",     "grass",          "jelly",
    "lighteningBolt", "liquid",      "noise",       "offset",     "rainbow",  "shiny"};
// Runs parallel to kOptionKeys, because OptionRow::option indexes both: 14 is "lighteningBolt" in
// the test panel and "LighteningBolt" in the edit scene. An option added to one array must go in
// at the same place in the other, and the indexes of the rows behind it move along.
constexpr const char* kOptionObjects[] = {
    "None",           "Blinker",     "BlinkerZoom", "BlackWhite", "BeatZoom", "BlackWhiteZoom", "VibrationMagic",
    "DGradient",      "Compression", "Distortion",  "Frozen",     "Gold",     "Grass",          "Jelly",
    "LighteningBolt", "Liquid",      "Noise",       "Offset",     "Rainbow",  "Shiny"};

// The effect of the wanted class, or a failed test.
template <class Effect>
const Effect& As(const ShaderEffect& effect)
{
    const auto* typed = dynamic_cast<const Effect*>(&effect);
    // An ASSERT macro can't be used here, since it returns without a value; the exception ends the
    // running check, and GoogleTest reports it as a failure.
    if (!typed) throw std::runtime_error("an effect of another class");
    return *typed;
}

// Shared by the rows that end with a gray scale. The choice before them attached one too, so this
// value alone doesn't prove a fresh effect; the row test also checks that the old one is gone.
void FullGray(const ShaderEffect& e)
{
    EXPECT_EQ(As<engine::GrayscaleEffect>(e).amount, 1.0f);
}

// What each handler leaves behind, when chosen after "Blinker Zoom" (which attached a gray
// scale). `check` looks at the attached effect's values; null: nothing is attached.
struct OptionRow {
    // Name passed to Registry::Invoke. It also becomes the name of the generated test, so it must
    // be unique and hold only characters GoogleTest accepts there.
    const char* handler;
    int option; // index into kOptionKeys
    const char* selectedBeat;
    // Expected Enabled() of AudioAsyncBlink, AudioAsyncScale and BeatDetection, in that order. The
    // last one starts disabled in the test scene, so false means that the handler didn't switch it
    // on.
    bool blink, zoom, vibration;
    // The name the controller remembers, which need not match what is attached: it stays
    // "Grayscale" after None and is empty for options that attach nothing.
    const char* enabledEffectName;
    // A plain function pointer, so the lambdas in the table can't capture anything.
    void (*check)(const ShaderEffect&);
};

// The order matters to the edit scene test, which clicks through all rows in one world: None has
// to come first, while no effect name is set yet, and the final row's name is the one expected
// after Done.
const OptionRow kOptionRows[] = {
    {"SelectNone", 0, "nothing", false, false, false, "Grayscale", nullptr}, // the name is left in place
    {"StartBlinker", 1, "nothing", true, false, false, "Grayscale", &FullGray},
    {"StartBlinkerZoom", 2, "nothing", true, true, false, "Grayscale", &FullGray},
    {"StartBlackAndWhite", 3, "nothing", false, false, false, "Grayscale", &FullGray},
    {"StartBeatZoom", 4, "nothing", false, true, false, "", nullptr},
    {"StartBlackAndWhiteWithZoom", 5, "nothing", false, true, false, "Grayscale", &FullGray},
    {"StartVibrationMagic", 6, "vibration", false, false, true, "", nullptr},
    {"Start4DGradient", 7, "nothing", false, false, false, "FourColourGradient",
     [](const ShaderEffect& e) {
         const auto& g = As<engine::FourColourGradientEffect>(e);
         const engine::FourColourGradientEffect defaults;
         // Each corner is paired with its counterpart in a default-constructed effect, so the
         // check follows the defaults if they change: only alpha may differ, and it must be 0.5.
         for (const auto& [colour, original] : {std::pair{g.topLeft, defaults.topLeft},
                                                {g.topRight, defaults.topRight},
                                                {g.bottomLeft, defaults.bottomLeft},
                                                {g.bottomRight, defaults.bottomRight}}) {
             EXPECT_EQ(colour.a, 0.5f);
             // Building both colours from three channels gives them the same alpha, which keeps
             // the 0.5 out of this comparison.
             EXPECT_EQ((Color{colour.r, colour.g, colour.b}), (Color{original.r, original.g, original.b}))
                 << "red, green and blue kept";
         }
     }},
    {"StartCompressionFx", 8, "nothing", false, false, false, "Compression",
     [](const ShaderEffect& e) { EXPECT_EQ(As<engine::CompressionEffect>(e).strength, 10.0f); }},
    {"StartFxDistortion", 9, "nothing", false, false, false, "Distortion",
     [](const ShaderEffect& e) {
         const auto& d = As<engine::DistortionEffect>(e);
         EXPECT_EQ(d.offsetX, 3.0f);
         EXPECT_EQ(d.offsetY, 3.0f);
         EXPECT_EQ(d.autoWaveX, 1.0f);
         EXPECT_EQ(d.autoWaveY, 1.0f);
         // Comparing with a fresh effect shows that the handler left this value alone, without
         // repeating the default here.
         EXPECT_EQ(d.waveSpeed, engine::DistortionEffect{}.waveSpeed);
     }},
    {"StartFrozen", 10, "nothing", false, false, false, "Frozen",
     [](const ShaderEffect& e) {
         EXPECT_EQ(As<engine::FrozenEffect>(e).icyTint, 0.85f);
         EXPECT_EQ(As<engine::FrozenEffect>(e).frost, 0.5f);
     }},
    {"StartGoldFx", 11, "nothing", false, false, false, "Gold",
     [](const ShaderEffect& e) {
         EXPECT_EQ(As<engine::GoldEffect>(e).amount, engine::GoldEffect{}.amount);
         EXPECT_EQ(As<engine::GoldEffect>(e).sheenSpeed, engine::GoldEffect{}.sheenSpeed);
     }},
    {"StartGrassFx", 12, "nothing", false, false, false, "Grass",
     [](const ShaderEffect& e) {
         EXPECT_EQ(As<engine::GrassEffect>(e).speed, 2.0f);
         EXPECT_EQ(As<engine::GrassEffect>(e).bend, engine::GrassEffect{}.bend);
     }},
    {"StartHeatFx", 13, "nothing", false, false, false, "Heat",
     [](const ShaderEffect& e) {
         EXPECT_EQ(As<engine::HeatEffect>(e).speed, 1.0f);
         EXPECT_EQ(As<engine::HeatEffect>(e).heat, 1.2f);
     }},
    {"StartLightningBolt", 14, "nothing", false, false, false, "Lightning",
     [](const ShaderEffect& e) {
         EXPECT_EQ(As<engine::LightningEffect>(e).zigzag, 35.0f);
         EXPECT_EQ(As<engine::LightningEffect>(e).glow, 0.5f);
     }},
    {"StartLiquid", 15, "nothing", false, false, false, "Liquid",
     [](const ShaderEffect& e) {
         const auto& l = As<engine::LiquidEffect>(e);
         EXPECT_EQ(l.heat, 0.25f);
         EXPECT_EQ(l.speed, 0.25f);
         EXPECT_EQ(l.value, 0.7f);
     }},
    {"StartNoiseAnimated", 16, "nothing", false, false, false, "AnimatedNoise",
     [](const ShaderEffect& e) { EXPECT_EQ(As<engine::AnimatedNoiseEffect>(e).noiseAmount, 0.35f); }},
    {"StartFxOffset", 17, "nothing", false, false, false, "ScrollZoom",
     [](const ShaderEffect& e) {
         const auto& z = As<engine::ScrollZoomEffect>(e);
         EXPECT_EQ(z.autoScrollX, 1.0f);
         EXPECT_EQ(z.autoScrollY, 1.0f);
         EXPECT_EQ(z.scrollSpeedX, 10.0f);
         EXPECT_EQ(z.scrollSpeedY, 10.0f);
         EXPECT_EQ(z.zoom, 2.0f);
         EXPECT_EQ(z.offsetX, 0.0f);
         EXPECT_EQ(z.offsetY, 0.0f);
     }},
    {"StartPlasmaRainbow", 18, "nothing", false, false, false, "PlasmaRainbow",
     [](const ShaderEffect& e) {
         EXPECT_EQ(As<engine::PlasmaRainbowEffect>(e).alpha, 0.8f);
         EXPECT_EQ(As<engine::PlasmaRainbowEffect>(e).offset, 1.7f);
     }},
    {"StartShinyReflect", 19, "nothing", false, false, false, "ShinyReflection",
     [](const ShaderEffect& e) { EXPECT_EQ(As<engine::ShinyReflectionEffect>(e).lightSize, 0.25f); }},
};

// Must run before a scene is loaded, because the scenes name their components by type string.
void RegisterEffectsTypes()
{
    engine::RegisterEffectTypes();
    EffectsController::Reflect();
    BeatDetection::Reflect();
}

// The controller on Photo with its syncers and shake, the vibration listener, a detector,
// and a panel with one option object (border, dot, label) per option key.
json PanelScene()
{
    // References are given as object paths. The controller and both syncers sit on the same
    // object, so two of these fields point back at Photo.
    json fields = {{"effectsPanel", "Panel"},
                   {"beatDetection", "Vibration"},
                   {"audioSyncScale", "Photo"},
                   {"asyncBlink", "Photo"}};
    json options = json::array();
    for (const char* key : kOptionKeys) {
        const std::string k = key;
        // For the key "gold" this adds goldBorder = "Panel/gold/Border", and the dot and label
        // follow the same pattern.
        fields[k + "Border"] = "Panel/" + k + "/Border";
        fields[k + "Dot"] = "Panel/" + k + "/Dot";
        // One label field is spelled without the "c" of its key, so it can't be derived by
        // appending "Text".
        fields[k == "vibrationMagic" ? "vibrationMagiText" : k + "Text"] = "Panel/" + k + "/Label";
        options.push_back(
            {{"name", k},
             {"children",
              {{{"name", "Border"}},
               {{"name", "Dot"}},
               {{"name", "Label"}, {"components", {{{"type", "RichText"}}, {{"type", "ChangeTextColor"}}}}}}}});
    }
    // A brace list becomes a JSON object only if every element is a pair that starts with a
    // string, and an array otherwise, so one pair of braces more or less changes the shape of the
    // scene. The syncers, the shake and the beat listener start disabled, so that finding one
    // enabled proves a handler did it.
    return {{"name", "S"},
            {"objects",
             {{{"name", "Song"}, {"components", {{{"type", "AudioSource"}}, {{"type", "AudioProcessor"}}}}},
              {{"name", "Photo"},
               {"components",
                {{{"type", "Image"}},
                 {{"type", "EffectsController"}, {"fields", fields}},
                 {{"type", "AudioAsyncBlink"}, {"enabled", false}},
                 {{"type", "AudioAsyncScale"}, {"enabled", false}},
                 {{"type", "ShakeTween"}, {"enabled", false}}}}},
              {{"name", "Vibration"}, {"components", {{{"type", "BeatDetection"}, {"enabled", false}}}}},
              {{"name", "Panel"}, {"children", options}}}}};
}

// Loads the panel scene afresh for each test and offers the two basic moves: choose an option by
// handler name, then read back what is attached and what is marked.
class EffectsPanel : public ::testing::Test {
protected:
    EffectsPanel()
    {
        RegisterEffectsTypes();
        world.Load(PanelScene().dump());
        world.Frames(1); // labels take their text widgets when they first run
        // Both pointers refer to objects of the loaded scene, so they can only be taken after Load
        // and are of no use once another scene replaces it.
        photo = &world.Object("Photo");
        controller = photo->GetComponent<EffectsController>();
    }
    // A failed ASSERT leaves only this helper, not the calling test, which goes on with its next
    // line.
    void Choose(const char* handler) { ASSERT_TRUE(engine::Registry::Invoke(*controller, handler, {})) << handler; }
    // Finds effects through their base class, whatever their kind. Tests read it straight after a
    // choice, with no frame in between, so a removed effect has to be missing from the result at
    // once.
    [[nodiscard]] std::vector<ShaderEffect*> Attached() const { return photo->GetComponents<ShaderEffect>(); }
    // Which option shows as chosen; -1 unless exactly one border, its dot and its label say so.
    [[nodiscard]] int Highlighted()
    {
        int chosen = -1;
        for (int i = 0; i < static_cast<int>(std::size(kOptionKeys)); ++i) {
            const std::string path = std::string("Panel/") + kOptionKeys[i];
            const bool border = world.Object(path + "/Border").ActiveSelf(),
                       dot = world.Object(path + "/Dot").ActiveSelf();
            const auto* label = world.Object(path + "/Label").GetComponent<engine::RichText>();
            // The flag is required for white labels as well, so a label with the right colour but
            // active colour tags makes the whole result -1.
            const bool yellow = label->color == kYellow && label->ignoreColorTags;
            const bool white = label->color == Color::White() && label->ignoreColorTags;
            // Once an option is chosen, a second fully marked one fails this condition and drops
            // into the branch below. With None and Gold both marked, index 0 is accepted and index
            // 11 returns -1. A border without its dot, or a label of another colour, ends the same
            // way.
            if (border && dot && yellow && chosen == -1) chosen = i;
            else if (border || dot || !white) return -1;
        }
        // Still -1 if every option is unmarked with a white label.
        return chosen;
    }

    testing::LogCapture quiet; // the scene's own traces; a test captures what it checks
    testing::World world;
    engine::GameObject* photo = nullptr;
    EffectsController* controller = nullptr;
};

// Adds a table row as the parameter, so each row gets its own scene and its own test result.
class EffectsPanelRow : public EffectsPanel, public ::testing::WithParamInterface<OptionRow> {};

// From a choice that attached a gray scale and switched both syncers on, each handler must
// remove that effect, switch both syncers off and on again as its row says, mark its own
// option and attach its own kind with its values.
TEST_P(EffectsPanelRow, DoesWhatItsRowSays)
{
    const OptionRow& row = GetParam();
    Choose("StartBlinkerZoom");
    // Kept so that this very object can be checked after the next choice; looking it up by name
    // again could find a new gray scale instead.
    ShaderEffect* previous = engine::FindEffect(*photo, "Grayscale");
    ASSERT_NE(previous, nullptr);
    Choose(row.handler);

    EXPECT_EQ(Highlighted(), row.option);
    EXPECT_EQ(photo->GetComponent<AudioAsyncBlink>()->Enabled(), row.blink);
    EXPECT_EQ(photo->GetComponent<AudioAsyncScale>()->Enabled(), row.zoom);
    EXPECT_EQ(world.Object("Vibration").GetComponent<BeatDetection>()->Enabled(), row.vibration);
    // The expected text is wrapped in an optional so that an unset value simply compares unequal,
    // and unset stays distinct from an empty string.
    EXPECT_EQ(controller->selectedBeat, std::optional<std::string>(row.selectedBeat));
    EXPECT_EQ(controller->enabledEffectName, std::optional<std::string>(row.enabledEffectName));
    EXPECT_FALSE(previous->IsAlive()) << "the gray scale of the choice before";
    // The choice made above already cleared the flag, so this holds for the None row too, although
    // None as the very first choice leaves it set.
    EXPECT_FALSE(controller->isFirstTime);
    const std::vector<ShaderEffect*> attached = Attached();
    ASSERT_EQ(attached.size(), row.check ? 1u : 0u);
    // Rows without a check expect an empty list, so the element access below must not be reached.
    if (!row.check) return;
    EXPECT_EQ(attached[0]->KindName(), row.enabledEffectName);
    row.check(*attached[0]);
}

// Names each generated test after its handler instead of a running number, so a failure points to
// its row.
INSTANTIATE_TEST_SUITE_P(Options, EffectsPanelRow, ::testing::ValuesIn(kOptionRows),
                         [](const auto& info) { return std::string(info.param.handler); });

TEST_F(EffectsPanel, TheFirstChoiceRemovesNothingEvenAfterNone)
{
    testing::LogCapture log;
    // None doesn't count as the first choice: the flag is still set afterwards, and the gradient
    // chosen next takes that role.
    Choose("SelectNone");
    EXPECT_TRUE(controller->isFirstTime);
    EXPECT_EQ(controller->selectedBeat, "nothing");
    // An effect the name points at, which only a later choice may remove.
    auto& gold = engine::AttachEffect<engine::GoldEffect>(*photo);
    // Planted by hand so that a lookup by name would hit the gold effect. If the first choice did
    // remove something, gold would be the victim.
    controller->enabledEffectName = "Gold";
    Choose("Start4DGradient");
    EXPECT_TRUE(gold.IsAlive());
    EXPECT_FALSE(controller->isFirstTime);
    EXPECT_EQ(log.Count("HHHHH"), 0) << "logged just before the lookup, which the first choice skips";
    // By now the remembered name is that of the gradient, so this second choice replaces the first
    // gradient and still leaves gold alone, which gives two effects in total.
    Choose("Start4DGradient");
    EXPECT_EQ(log.Count("HHHHH"), 1);
    EXPECT_TRUE(gold.IsAlive());
    ASSERT_EQ(Attached().size(), 2u) << "gold and one gradient";
}

TEST_F(EffectsPanel, TheSameOptionTwiceLeavesOneEffectWithTheRowsValues)
{
    Choose("StartFxDistortion");
    auto* first = dynamic_cast<engine::DistortionEffect*>(Attached().at(0));
    // Spoils a value the handler sets, so that an old effect kept as it was would show 9 instead
    // of 3.
    first->offsetX = 9.0f;
    Choose("StartFxDistortion");
    const std::vector<ShaderEffect*> attached = Attached();
    ASSERT_EQ(attached.size(), 1u);
    EXPECT_NE(attached[0], first);
    EXPECT_EQ(dynamic_cast<engine::DistortionEffect*>(attached[0])->offsetX, 3.0f);
    // The full component list is counted after a frame has run, unlike the effect lists above. The
    // scene gives Photo five components, and one distortion makes six.
    world.Frames(1);
    EXPECT_EQ(photo->Components().size(), 6u) << "image, controller, two syncers, shake, one distortion";
}

// Beat zoom has no effect of its own and leaves the remembered name empty. The gold choice then
// has nothing to remove and must still attach its effect.
TEST_F(EffectsPanel, AnOptionWithoutAnEffectDropsTheGrayScaleAndTheNextFindsNothing)
{
    Choose("StartBlackAndWhite");
    Choose("StartBeatZoom");
    EXPECT_TRUE(Attached().empty());
    EXPECT_EQ(controller->enabledEffectName, "");
    Choose("StartGoldFx");
    ASSERT_EQ(Attached().size(), 1u);
    EXPECT_EQ(Attached()[0]->KindName(), "Gold");
}

TEST_F(EffectsPanel, VibrationShakesOnBeatsUntilAnotherOptionIsChosen)
{
    testing::LogCapture log;
    auto* detector = world.Object("Song").GetComponent<AudioProcessor>();
    auto* vibration = world.Object("Vibration").GetComponent<BeatDetection>();
    Choose("StartVibrationMagic");
    // The logged line contains the mode, so finding "vibration" in it proves the order.
    EXPECT_EQ(log.Only({"Enabled!!!   1vibration"}).size(), 1u) << "the mode is set before the listener is enabled";
    world.Frames(1); // the listener subscribes when it first runs
    engine::TweenManager& tweens = world.engine.Tweens();
    // Fired by hand, so the test needs no audio and controls exactly when a beat happens.
    detector->onBeat.Invoke();
    EXPECT_EQ(tweens.ActiveCount(), 1u) << "one short shake per beat";
    // Lets the first shake finish; otherwise it would still be counted as active below and hide
    // whether the second beat started one.
    world.RunUntil(world.engine.TimeSinceStart() + 0.2); // the shake is over
    Choose("StartGoldFx");
    // The listener is still enabled at this point, yet the beat must not start a tween now that
    // another option is chosen.
    detector->onBeat.Invoke();
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_TRUE(vibration->Enabled()) << "no handler switches the listener off";
}

TEST_F(EffectsPanel, CloseDropsTheEffectAndMarksNoneWhileDoneKeepsBoth)
{
    engine::GameObject& panel = world.Object("Panel");
    Choose("StartGoldFx");
    Choose("DoneClick");
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_EQ(Attached().size(), 1u);
    // Marks are read from each object's own active flag, so they can be checked while the panel
    // that holds them is hidden.
    EXPECT_EQ(Highlighted(), 11);

    // Done hid the panel, so it is shown again to prove that Close hides it too.
    panel.SetActive(true);
    Choose("ClosePanel");
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_TRUE(Attached().empty());
    EXPECT_EQ(Highlighted(), 0);
    EXPECT_EQ(controller->selectedBeat, "nothing");
    EXPECT_EQ(controller->enabledEffectName, "Gold") << "None leaves the name of what it removed";
}

// The edit scene itself: every option button reaches its handler on the photo's controller.
TEST(EditSceneEffectsPanel, LoadsCleanlyAndEveryButtonReachesItsHandler)
{
    testing::LogCapture log;
    RegisterEffectsTypes();
    std::string error;
    auto launch = LaunchFile::Parse({{"themeType", "inApp"}, {"profileName", ""}}, "launch", error);
    // The engine gets a bare pointer to the host, so the host is declared before the world and
    // outlives it.
    embed::EmbedHost host(std::move(launch));
    engine::EngineConfig config = testing::WithSceneDirectory(std::string(ZORVANE_ASSET_DIR) + "/scenes");
    config.host = &host;
    config.spriteLoader = [](std::string_view name) { return engine::LoadSpriteAsset(ZORVANE_ASSET_DIR, name); };
    testing::World world(std::move(config));
    ASSERT_NE(world.engine.LoadScene("EditScene"), nullptr);
    world.Frames(1);
    // Looks only for lines that begin with "Scene "; other output from loading and the first frame
    // is tolerated.
    for (const std::string& line : log.lines) EXPECT_NE(line.rfind("Scene ", 0), 0u) << line;

    // Goes through the button rather than the registry, so the wiring stored in the scene is
    // tested along with the handler.
    const auto click = [&](const std::string& path) { world.Object(path).GetComponent<engine::Button>()->Click(); };
    auto* controller = world.Object("PhotoCanvas/Photo").GetComponent<EffectsController>();
    click("BottomUI/EffectsButton");
    EXPECT_TRUE(world.Object("EffectsUI/EffectsPanel").ActiveSelf());
    world.Frames(1); // the labels of the panel, hidden until now, take their text widgets
    // All rows share one world, so each click starts from the state the previous row left behind.
    for (size_t i = 0; i < std::size(kOptionRows); ++i) {
        const OptionRow& row = kOptionRows[i];
        SCOPED_TRACE(row.handler);
        click(std::string("EffectsUI/EffectsPanel/Options/") + kOptionObjects[row.option]);
        EXPECT_EQ(controller->selectedBeat, row.selectedBeat);
        // None is the first click on a fresh controller, so no name has been set yet. The table's
        // "Grayscale" for that row applies only after Blinker Zoom, as in the parameterised test.
        EXPECT_EQ(controller->enabledEffectName.value_or("unset"), i == 0 ? "unset" : row.enabledEffectName);
        const std::string option = std::string("EffectsUI/EffectsPanel/Options/") + kOptionObjects[row.option];
        EXPECT_TRUE(world.Object(option + "/Border").ActiveSelf());
        EXPECT_EQ(world.Object(option + "/Label").GetComponent<engine::RichText>()->color, kYellow);
    }
    click("EffectsUI/EffectsPanel/Done");
    EXPECT_FALSE(world.Object("EffectsUI/EffectsPanel").ActiveSelf());
    // Name of the last row clicked, which Done must not clear.
    EXPECT_EQ(controller->enabledEffectName, "ShinyReflection");
    click("BottomUI/EffectsButton");
    click("EffectsUI/EffectsPanel/Close");
    EXPECT_FALSE(world.Object("EffectsUI/EffectsPanel").ActiveSelf());
    EXPECT_EQ(world.Object("PhotoCanvas/Photo").GetComponents<ShaderEffect>().size(), 0u);
}

} // namespace
} // namespace zorvane
