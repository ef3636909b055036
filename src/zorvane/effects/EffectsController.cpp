/*
 * Turns the twenty options of the effects panel into calls of one routine, Choose, each described
 * by an EffectRow. Choose removes the previous shader effect, switches off blink and zoom, marks
 * the option's widgets, stores the beat mode, enables the row's listeners and then attaches and
 * tunes the new effect. The name kept in enabledEffectName links one choice to the next, because
 * it tells the later call what to remove. SelectNone does only the clearing half, and Reflect
 * exposes the fields and handlers by name so that scenes can wire them.
 */
#include "zorvane/effects/EffectsController.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"
#include "engine/effects/ShaderEffectTable.hpp"
#include "engine/effects/ShaderEffects.hpp"
#include "zorvane/beat/AudioAsyncBlink.hpp"
#include "zorvane/beat/AudioAsyncScale.hpp"
#include "zorvane/beat/BeatDetection.hpp"
#include "zorvane/decor/ChangeTextColor.hpp"

#include <array>

namespace zorvane {

using engine::EffectAs;
using engine::ShaderEffect;
using Kind = engine::ShaderEffectKind;

namespace {

// The options in panel order; every handler walks them in this order.
enum class Option {
    // The values double as indices into kOptions, so None must stay 0 and a new option needs its
    // row at the same place there. BeatZoom, for example, is 4 and kOptions[4] holds the beatZoom
    // fields.
    None,
    Blinker,
    BlinkerZoom,
    BlackWhite,
    BeatZoom,
    BlackWhiteZoom,
    VibrationMagic,
    DGradient,
    Compression,
    Distortion,
    Frozen,
    Gold,
    Grass,
    Jelly,
    LighteningBolt,
    Liquid,
    Noise,
    Offset,
    Rainbow,
    Shiny,
};

using EC = EffectsController;

// Pointers to members let Highlight and Reflect reach the sixty separate border, text and dot
// fields with plain loops.
struct OptionFields {
    const char* key;
    EC::ObjectRef EC::*border;
    const char* textField; // the key + "Text", but for vibrationMagic
    EC::LabelRef EC::*text;
    EC::ObjectRef EC::*dot;
};

// Rows must follow the order of Option, since Highlight indexes by its value. The size is fixed at
// 20, so a forgotten row would still compile and leave null member pointers in the last entry.
constexpr std::array<OptionFields, 20> kOptions{{
    {"none", &EC::noneBorder, "noneText", &EC::noneText, &EC::noneDot},
    {"blinker", &EC::blinkerBorder, "blinkerText", &EC::blinkerText, &EC::blinkerDot},
    {"blinkerZoom", &EC::blinkerZoomBorder, "blinkerZoomText", &EC::blinkerZoomText, &EC::blinkerZoomDot},
    {"blackWhite", &EC::blackWhiteBorder, "blackWhiteText", &EC::blackWhiteText, &EC::blackWhiteDot},
    {"beatZoom", &EC::beatZoomBorder, "beatZoomText", &EC::beatZoomText, &EC::beatZoomDot},
    {"blackWhiteZoom", &EC::blackWhiteZoomBorder, "blackWhiteZoomText", &EC::blackWhiteZoomText,
     &EC::blackWhiteZoomDot},
    {"vibrationMagic", &EC::vibrationMagicBorder, "vibrationMagiText", &EC::vibrationMagiText, &EC::vibrationMagicDot},
    {"dGradient", &EC::dGradientBorder, "dGradientText", &EC::dGradientText, &EC::dGradientDot},
    {"compression", &EC::compressionBorder, "compressionText", &EC::compressionText, &EC::compressionDot},
    {"distortion", &EC::distortionBorder, "distortionText", &EC::distortionText, &EC::distortionDot},
    {"frozen", &EC::frozenBorder, "frozenText", &EC::frozenText, &EC::frozenDot},
    {"gold", &EC::goldBorder, "goldText", &EC::goldText, &EC::goldDot},
    {"grass", &EC::grassBorder, "grassText", &EC::grassText, &EC::grassDot},
    {"jelly", &EC::jellyBorder, "jellyText", &EC::jellyText, &EC::jellyDot},
    {"lighteningBolt", &EC::lighteningBoltBorder, "lighteningBoltText", &EC::lighteningBoltText,
     &EC::lighteningBoltDot},
    {"liquid", &EC::liquidBorder, "liquidText", &EC::liquidText, &EC::liquidDot},
    {"noise", &EC::noiseBorder, "noiseText", &EC::noiseText, &EC::noiseDot},
    {"offset", &EC::offsetBorder, "offsetText", &EC::offsetText, &EC::offsetDot},
    {"rainbow", &EC::rainbowBorder, "rainbowText", &EC::rainbowText, &EC::rainbowDot},
    {"shiny", &EC::shinyBorder, "shinyText", &EC::shinyText, &EC::shinyDot},
}};

// The listeners a row enables, in this order.
constexpr unsigned kNoListener = 0, kBlink = 1, kZoom = 2, kVibration = 4;
// The selectedBeat value of each option except vibrationMagic.
constexpr const char* kNothing = "nothing";

// Skips a reference that yields null, so a panel wired without one of the listeners can still run
// its options.
template <class T>
void Enable(const engine::Ref<T>& behaviour)
{
    if (T* b = behaviour.Get()) b->SetEnabled(true);
}

// Shared by the four gray options. It may only be paired with Kind::Grayscale, because it treats
// the new effect as a GrayscaleEffect.
void FullGray(ShaderEffect& effect)
{
    EffectAs<engine::GrayscaleEffect>(effect).amount = 1.0f;
}

} // namespace

// Stays outside the unnamed namespace because the header forward-declares it as zorvane::EffectRow
// for the signature of Choose.
struct EffectRow {
    Option option;
    const char* selectedBeat;
    // A bit mask: blinkerZoom passes 1 | 2 = 3, which meets the blink and zoom tests in Choose but
    // not the vibration test.
    unsigned listeners;
    // With nullopt nothing is attached and tune is never reached.
    std::optional<Kind> kind;
    // A plain function pointer, so the lambdas given here cannot capture anything. Null leaves the
    // effect with the values it was attached with, as for gold.
    void (*tune)(ShaderEffect&) = nullptr; // sets the row's values on the new effect, in order
    // Logged only when an earlier option has already run, as the first choice skips that branch.
    const char* logBeforeLookup = nullptr;
};

EffectsController* EffectsController::Instance = nullptr;

EffectsController::~EffectsController()
{
    // Clears the pointer only if it still refers to this object, since the Awake of a newer
    // controller may have replaced it.
    if (Instance == this) Instance = nullptr;
}

// Going from blinker to beatZoom, it removes the grayscale effect, disables blink and zoom, marks
// index 4, enables zoom again, stores an empty effect name and returns before attaching.
void EffectsController::Choose(const EffectRow& row)
{
    if (isFirstTime) {
        isFirstTime = false; // nothing has been attached yet
    } else {
        if (row.logBeforeLookup) engine::Debug::Log(row.logBeforeLookup);
        RemoveAttached();
    }
    // Must come before the Enable calls below, or it would switch off the listeners this row has
    // just asked for.
    SyncersOff();
    Highlight(static_cast<int>(row.option));
    // Set before the listeners: the vibration listener reads it as it is enabled.
    selectedBeat = row.selectedBeat;
    if (row.listeners & kBlink) Enable(asyncBlink);
    if (row.listeners & kZoom) Enable(audioSyncScale);
    if (row.listeners & kVibration) Enable(beatDetection);
    // Must follow RemoveAttached, which still needs the previous name. A row without a kind stores
    // an empty string, so the optional counts as set from the first option on.
    enabledEffectName = row.kind ? std::string(engine::KindName(*row.kind)) : std::string();
    if (!row.kind) return;
    ShaderEffect& effect = engine::AttachEffect(Owner(), *row.kind);
    if (row.tune) row.tune(effect);
}

void EffectsController::RemoveAttached()
{
    // Finds the effect by its kind name, not by a kept pointer. The name is not cleared here, so
    // after SelectNone the next option may ask for the same removal again.
    if (enabledEffectName) engine::RemoveEffect(Owner(), *enabledEffectName);
}

void EffectsController::SyncersOff()
{
    if (AudioAsyncBlink* blink = asyncBlink.Get()) blink->SetEnabled(false);
    if (AudioAsyncScale* zoom = audioSyncScale.Get()) zoom->SetEnabled(false);
}

void EffectsController::Highlight(int option)
{
    // Used as an index without a check, so the caller must pass a value from 0 to 19.
    const auto chosen = static_cast<size_t>(option);
    // One pass both shows the chosen border and hides the other nineteen, so the previously chosen
    // option need not be remembered.
    for (size_t i = 0; i < kOptions.size(); ++i)
        if (engine::GameObject* border = (this->*kOptions[i].border).Get()) border->SetActive(i == chosen);
    for (size_t i = 0; i < kOptions.size(); ++i)
        if (engine::GameObject* dot = (this->*kOptions[i].dot).Get()) dot->SetActive(i == chosen);
    if (ChangeTextColor* label = (this->*kOptions[chosen].text).Get()) label->ChangeColorToYellow();
    // Leaves out the chosen label, which would otherwise lose the yellow it was just given.
    for (size_t i = 0; i < kOptions.size(); ++i)
        if (ChangeTextColor* label = (this->*kOptions[i].text).Get(); label && i != chosen) label->ChangeColorToWhite();
}

// No effect: unlike the option rows it removes whatever is attached even before the first
// choice, keeps isFirstTime and enabledEffectName, and enables nothing.
void EffectsController::SelectNone()
{
    // Does nothing while enabledEffectName is unset.
    RemoveAttached();
    SyncersOff();
    Highlight(static_cast<int>(Option::None));
    selectedBeat = kNothing;
}

void EffectsController::StartBlinker()
{
    Choose({Option::Blinker, kNothing, kBlink, Kind::Grayscale, &FullGray});
}

void EffectsController::StartBlinkerZoom()
{
    Choose({Option::BlinkerZoom, kNothing, kBlink | kZoom, Kind::Grayscale, &FullGray});
}

void EffectsController::StartBlackAndWhite()
{
    Choose({Option::BlackWhite, kNothing, kNoListener, Kind::Grayscale, &FullGray});
}

void EffectsController::StartBeatZoom()
{
    // Has no shader effect of its own: the zoom listener does all the work.
    Choose({Option::BeatZoom, kNothing, kZoom, std::nullopt});
}

void EffectsController::StartBlackAndWhiteWithZoom()
{
    Choose({Option::BlackWhiteZoom, kNothing, kZoom, Kind::Grayscale, &FullGray});
}

void EffectsController::StartVibrationMagic()
{
    // The only row with a beat mode other than kNothing. It attaches no shader effect.
    Choose({Option::VibrationMagic, "vibration", kVibration, std::nullopt});
}

void EffectsController::Start4DGradient()
{
    Choose({Option::DGradient, kNothing, kNoListener, Kind::FourColourGradient,
            [](ShaderEffect& e) {
                auto& gradient = EffectAs<engine::FourColourGradientEffect>(e);
                // Sets only the alpha of the four corners and leaves their colours as attached.
                gradient.topLeft.a = 0.5f, gradient.topRight.a = 0.5f, gradient.bottomLeft.a = 0.5f,
                gradient.bottomRight.a = 0.5f;
            },
            "HHHHH"});
}

void EffectsController::StartCompressionFx()
{
    Choose({Option::Compression, kNothing, kNoListener, Kind::Compression,
            [](ShaderEffect& e) { EffectAs<engine::CompressionEffect>(e).strength = 10.0f; }});
}

void EffectsController::StartFxDistortion()
{
    Choose({Option::Distortion, kNothing, kNoListener, Kind::Distortion, [](ShaderEffect& e) {
                auto& d = EffectAs<engine::DistortionEffect>(e);
                d.offsetX = 3.0f, d.offsetY = 3.0f, d.autoWaveX = 1.0f, d.autoWaveY = 1.0f;
            }});
}

void EffectsController::StartFrozen()
{
    Choose({Option::Frozen, kNothing, kNoListener, Kind::Frozen, [](ShaderEffect& e) {
                auto& frozen = EffectAs<engine::FrozenEffect>(e);
                frozen.icyTint = 0.85f, frozen.frost = 0.5f;
            }});
}

void EffectsController::StartGoldFx()
{
    Choose({Option::Gold, kNothing, kNoListener, Kind::Gold});
}

void EffectsController::StartGrassFx()
{
    Choose({Option::Grass, kNothing, kNoListener, Kind::Grass,
            [](ShaderEffect& e) { EffectAs<engine::GrassEffect>(e).speed = 2.0f; }});
}

void EffectsController::StartHeatFx()
{
    // The option shown as jelly uses the heat effect, so Option and Kind differ in name here.
    Choose({Option::Jelly, kNothing, kNoListener, Kind::Heat, [](ShaderEffect& e) {
                auto& heat = EffectAs<engine::HeatEffect>(e);
                heat.speed = 1.0f, heat.heat = 1.2f;
            }});
}

void EffectsController::StartLightningBolt()
{
    Choose({Option::LighteningBolt, kNothing, kNoListener, Kind::Lightning, [](ShaderEffect& e) {
                auto& lightning = EffectAs<engine::LightningEffect>(e);
                lightning.zigzag = 35.0f, lightning.glow = 0.5f;
            }});
}

void EffectsController::StartLiquid()
{
    Choose({Option::Liquid, kNothing, kNoListener, Kind::Liquid, [](ShaderEffect& e) {
                auto& liquid = EffectAs<engine::LiquidEffect>(e);
                liquid.heat = 0.25f, liquid.speed = 0.25f, liquid.value = 0.7f;
            }});
}

void EffectsController::StartNoiseAnimated()
{
    Choose({Option::Noise, kNothing, kNoListener, Kind::AnimatedNoise,
            [](ShaderEffect& e) { EffectAs<engine::AnimatedNoiseEffect>(e).noiseAmount = 0.35f; }});
}

void EffectsController::StartFxOffset()
{
    // The offset option is built on the scroll and zoom effect, with both axes scrolling by
    // themselves at equal speed.
    Choose({Option::Offset, kNothing, kNoListener, Kind::ScrollZoom, [](ShaderEffect& e) {
                auto& scroll = EffectAs<engine::ScrollZoomEffect>(e);
                scroll.autoScrollX = 1.0f, scroll.autoScrollY = 1.0f;
                scroll.scrollSpeedX = 10.0f, scroll.scrollSpeedY = 10.0f, scroll.zoom = 2.0f;
            }});
}

void EffectsController::StartPlasmaRainbow()
{
    Choose({Option::Rainbow, kNothing, kNoListener, Kind::PlasmaRainbow, [](ShaderEffect& e) {
                auto& plasma = EffectAs<engine::PlasmaRainbowEffect>(e);
                plasma.alpha = 0.8f, plasma.offset = 1.7f;
            }});
}

void EffectsController::StartShinyReflect()
{
    Choose({Option::Shiny, kNothing, kNoListener, Kind::ShinyReflection,
            [](ShaderEffect& e) { EffectAs<engine::ShinyReflectionEffect>(e).lightSize = 0.25f; }});
}

// Closing the panel this way drops the effect; Done keeps it.
void EffectsController::ClosePanel()
{
    // Runs before the panel is hidden, so the none option is already marked when the panel is next
    // shown.
    SelectNone();
    if (engine::GameObject* panel = effectsPanel.Get()) panel->SetActive(false);
}

// Hides the panel only. The effect, the listeners and selectedBeat stay as the last option left
// them.
void EffectsController::DoneClick()
{
    if (engine::GameObject* panel = effectsPanel.Get()) panel->SetActive(false);
}

void EffectsController::Reflect()
{
    auto type = engine::Registry::Define<EffectsController>("EffectsController");
    type.Field("enabledEffectName", &EC::enabledEffectName).Field("isFirstTime", &EC::isFirstTime);
    // The names are built from the table keys, such as "gold" + "Border", so changing a key also
    // changes the field names scenes refer to.
    for (const OptionFields& o : kOptions) type.Field((std::string(o.key) + "Border").c_str(), o.border);
    for (const OptionFields& o : kOptions) type.Field(o.textField, o.text);
    for (const OptionFields& o : kOptions) type.Field((std::string(o.key) + "Dot").c_str(), o.dot);
    type.Field("effectsPanel", &EC::effectsPanel)
        .Field("beatDetection", &EC::beatDetection)
        .Field("audioSyncScale", &EC::audioSyncScale)
        .Field("asyncBlink", &EC::asyncBlink)
        .Field("selectedBeat", &EC::selectedBeat);
    // Buttons are bound by these strings, so renaming a method here must not change its string
    // unless the scenes change too.
    type.Op("SelectNone", &EC::SelectNone)
        .Op("StartBlinker", &EC::StartBlinker)
        .Op("StartBlinkerZoom", &EC::StartBlinkerZoom)
        .Op("StartBlackAndWhite", &EC::StartBlackAndWhite)
        .Op("StartBeatZoom", &EC::StartBeatZoom)
        .Op("StartBlackAndWhiteWithZoom", &EC::StartBlackAndWhiteWithZoom)
        .Op("StartVibrationMagic", &EC::StartVibrationMagic)
        .Op("Start4DGradient", &EC::Start4DGradient)
        .Op("StartCompressionFx", &EC::StartCompressionFx)
        .Op("StartFxDistortion", &EC::StartFxDistortion)
        .Op("StartFrozen", &EC::StartFrozen)
        .Op("StartGoldFx", &EC::StartGoldFx)
        .Op("StartGrassFx", &EC::StartGrassFx)
        .Op("StartHeatFx", &EC::StartHeatFx)
        .Op("StartLightningBolt", &EC::StartLightningBolt)
        .Op("StartLiquid", &EC::StartLiquid)
        .Op("StartNoiseAnimated", &EC::StartNoiseAnimated)
        .Op("StartFxOffset", &EC::StartFxOffset)
        .Op("StartPlasmaRainbow", &EC::StartPlasmaRainbow)
        .Op("StartShinyReflect", &EC::StartShinyReflect)
        .Op("ClosePanel", &EC::ClosePanel)
        .Op("DoneClick", &EC::DoneClick);
}

} // namespace zorvane
