#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Routine.hpp"

namespace zorvane {

// Owns the save sequence: the watermark choice freezes the editing state, and one second
// later the composition restarts from its beginning as the recorder starts. `saveStart` tells
// other behaviours that a save is under way.
class SavingController : public engine::Behaviour {
public:
    static SavingController* Instance;

    engine::Ref<engine::GameObject> renderingScreen;
    engine::Ref<engine::GameObject> waterMark;
    engine::Ref<engine::GameObject> Ui; // the scene's; the save flow does not use it
    bool saveStart = false;
    engine::Ref<engine::GameObject> watermarkDialog;

    ~SavingController() override;
    void Awake() override;

    void OpenWatermarkDialog();
    void DialogOpen();
    void DialogClose();
    void WithWatermark();
    void WithoutWatermark();
    void ThemeActiveFalse();
    // Restarts the photo slideshow from its first photo.
    void StartFadeInFadeOut();
    // The recorder could not make the file: the person may save again.
    void SaveFailed();

    static void Reflect();

private:
    void Choose(bool withWatermark);
    engine::Routine StartRecordingAfter(float time);
};

} // namespace zorvane
