#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"

#include <optional>
#include <string>

namespace zorvane {

class AudioAsyncBlink;
class AudioAsyncScale;
class BeatDetection;
class ChangeTextColor;
struct EffectRow; // one row of the option table, in EffectsController.cpp

// The effects panel: each of its twenty option buttons swaps the shader effect on this
// object, switches the beat blink, the beat zoom and the vibration listener, and marks the
// chosen option. Options in panel order: none, blinker, blinkerZoom, blackWhite, beatZoom,
// blackWhiteZoom, vibrationMagic, dGradient, compression, distortion, frozen, gold, grass,
// jelly, lighteningBolt, liquid, noise, offset, rainbow, shiny.
class EffectsController : public engine::Behaviour {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using LabelRef = engine::Ref<ChangeTextColor>;

    static EffectsController* Instance;

    std::optional<std::string> enabledEffectName; // kind name of the attached effect; unset until an option runs
    bool isFirstTime = true;

    ObjectRef noneBorder, blinkerBorder, blinkerZoomBorder, blackWhiteBorder, beatZoomBorder, blackWhiteZoomBorder,
        vibrationMagicBorder, dGradientBorder, compressionBorder, distortionBorder, frozenBorder, goldBorder,
        grassBorder, jellyBorder, lighteningBoltBorder, liquidBorder, noiseBorder, offsetBorder, rainbowBorder,
        shinyBorder;
    LabelRef noneText, blinkerText, blinkerZoomText, blackWhiteText, beatZoomText, blackWhiteZoomText,
        vibrationMagiText, dGradientText, compressionText, distortionText, frozenText, goldText, grassText, jellyText,
        lighteningBoltText, liquidText, noiseText, offsetText, rainbowText, shinyText;
    ObjectRef noneDot, blinkerDot, blinkerZoomDot, blackWhiteDot, beatZoomDot, blackWhiteZoomDot, vibrationMagicDot,
        dGradientDot, compressionDot, distortionDot, frozenDot, goldDot, grassDot, jellyDot, lighteningBoltDot,
        liquidDot, noiseDot, offsetDot, rainbowDot, shinyDot;

    ObjectRef effectsPanel;
    engine::Ref<BeatDetection> beatDetection;
    engine::Ref<AudioAsyncScale> audioSyncScale;
    engine::Ref<AudioAsyncBlink> asyncBlink;
    std::optional<std::string> selectedBeat; // "nothing" or "vibration"; unset until an option runs

    ~EffectsController() override;
    void Awake() override { Instance = this; }

    void SelectNone();
    void StartBlinker();
    void StartBlinkerZoom();
    void StartBlackAndWhite();
    void StartBeatZoom();
    void StartBlackAndWhiteWithZoom();
    void StartVibrationMagic();
    void Start4DGradient();
    void StartCompressionFx();
    void StartFxDistortion();
    void StartFrozen();
    void StartGoldFx();
    void StartGrassFx();
    void StartHeatFx();
    void StartLightningBolt();
    void StartLiquid();
    void StartNoiseAnimated();
    void StartFxOffset();
    void StartPlasmaRainbow();
    void StartShinyReflect();
    void ClosePanel();
    void DoneClick();

    static void Reflect();

private:
    void Choose(const EffectRow& row);
    void RemoveAttached();
    void SyncersOff();
    void Highlight(int option);
};

} // namespace zorvane
