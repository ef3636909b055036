/*
 * Carries a save from the watermark choice to the start of the recording. Choose turns a repeat
 * away while saveStart is set; otherwise ThemeActiveFalse stops the slideshow, leaves full screen,
 * settles canvas scaling and video length, and launches StartRecordingAfter. That routine waits a
 * second and then restarts song, recorder, photo and intro together. If an intro is named, the
 * slideshow restart is left to it. In these methods saveStart goes back to false only through
 * SaveFailed, so it stays set once recording begins.
 */
#include "zorvane/export/SavingController.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"
#include "zorvane/export/RecordingController.hpp"
#include "zorvane/launch/DataController.hpp"
#include "zorvane/launch/SwipeDetector.hpp"
#include "zorvane/media/AudioController.hpp"
#include "zorvane/media/FadeImage.hpp"
#include "zorvane/media/ImageController.hpp"
#include "zorvane/particles/ParticleText.hpp"
#include "zorvane/particles/ParticleTextController.hpp"
#include "zorvane/particles/ParticlesThemeController.hpp"
#include "zorvane/themes/IntroController.hpp"

#include <optional>
#include <string>

namespace zorvane {

using engine::Debug;

SavingController* SavingController::Instance = nullptr;

namespace {

// Gives null when the image controller is gone, has no imageStatus, or that object carries no
// FadeImage, so callers test the result before using it.
FadeImage* Slideshow()
{
    const ImageController* images = ImageController::Instance;
    if (!images || !images->IsAlive() || !images->imageStatus) return nullptr;
    return images->imageStatus->GetComponent<FadeImage>();
}

// Zero also stands for an absent or dead controller. A count above zero therefore proves that
// ImageController::Instance is set, which StartRecordingAfter relies on.
size_t PhotoCount()
{
    const ImageController* images = ImageController::Instance;
    return images && images->IsAlive() ? images->allSprite.size() : 0;
}

// A caption nobody wrote ("Enter Text", or none) stays out of the video.
void HideUneditedCaption()
{
    const ParticleTextController* captions = ParticleTextController::Instance;
    if (!captions || !captions->IsAlive() || !captions->textActive) return;
    const ParticlesThemeController* themes = ParticlesThemeController::Instance;
    // Without a living themes controller the caption counts as empty and the label gets hidden. A
    // written caption such as "Hello" leaves at the next line and stays visible.
    const std::string caption = themes && themes->IsAlive() ? themes->particleText.value_or("") : std::string();
    if (!caption.empty() && caption != "Enter Text") return;
    // The open theme's label: the last caption behaviour woken may be a theme opened before.
    ParticleText* label =
        captions->tempSelectedTheme ? captions->tempSelectedTheme->GetComponent<ParticleText>() : nullptr;
    // Reached when no theme is open or its object has no ParticleText.
    if (!label) label = ParticleText::Instance;
    if (label && label->text) label->text->SetEnabled(false);
}

} // namespace

SavingController::~SavingController()
{
    // Awake of a newer controller may already have taken the pointer; clearing it regardless would
    // cut callers off from that one.
    if (Instance == this) Instance = nullptr;
}

void SavingController::Awake()
{
    Instance = this;
}

void SavingController::OpenWatermarkDialog()
{
    DialogOpen();
}

void SavingController::DialogOpen()
{
    if (watermarkDialog) watermarkDialog->SetActive(true);
}

void SavingController::DialogClose()
{
    if (watermarkDialog) watermarkDialog->SetActive(false);
}

void SavingController::WithWatermark()
{
    Choose(true);
}

void SavingController::WithoutWatermark()
{
    Choose(false);
}

void SavingController::Choose(bool withWatermark)
{
    // The dialog closes first, so it goes away even when the choice is then ignored.
    DialogClose();
    // A second recording would replace the running one's writer and lose its file.
    if (saveStart) {
        Debug::Log("SavingController: a save is already running; this choice is ignored");
        return;
    }
    if (waterMark) waterMark->SetActive(withWatermark);
    ThemeActiveFalse();
}

// Makes no saveStart check of its own; Choose has done it before calling.
void SavingController::ThemeActiveFalse()
{
    saveStart = true;
    if (FadeImage* slideshow = Slideshow()) slideshow->SetEnabled(false);
    if (SwipeDetector::Instance) SwipeDetector::Instance->CloseFullScreen();
    DataController* data = DataController::Instance;
    if (data) data->changeMatchtoHeight();
    if (renderingScreen) renderingScreen->SetActive(true);
    Debug::Log("Image count " + std::to_string(PhotoCount()));
    // Must run before the routine reads videoSeconds a second later: three entries in imagesArray
    // make it 20.
    if (data) data->GetVideoSeconds();
    StartRoutine(StartRecordingAfter(1.0f), "StartRecording");
}

engine::Routine SavingController::StartRecordingAfter(float time)
{
    co_await engine::WaitSeconds{time};
    // From here to the end all happens in one frame: song, recorder, first photo and intro
    // start together.
    if (AudioController::Instance && AudioController::Instance->audioSource) {
        engine::AudioSource& song = *AudioController::Instance->audioSource;
        // Stopping first makes Play begin at the song's start, even if it was sounding during
        // editing.
        song.Stop();
        song.Play();
    }
    HideUneditedCaption();
    RecordingController* recorder = RecordingController::Instance;
    if (recorder) {
        recorder->StartRecording();
        const float seconds =
            DataController::Instance ? static_cast<float>(DataController::Instance->videoSeconds) : 25.0f;
        recorder->StartRoutine(recorder->StopRecordingAfterTime(seconds), "StopRecordingAfterTime");
    }
    const ImageController* images = ImageController::Instance;
    // No null test on images is needed here: PhotoCount() is evaluated first, and it is above zero
    // only with a living controller.
    if (PhotoCount() > 0 && images->imageStatus)
        if (auto* photo = images->imageStatus->GetComponent<engine::Image>()) photo->sprite = images->allSprite.front();
    // An intro restarts the slideshow itself, from its closing event, while saveStart is set.
    std::optional<std::string> intro;
    if (IntroController* intros = IntroController::Instance; intros && intros->IsAlive()) {
        intros->StartIntroTheme();
        intro = intros->introThemename;
    }
    Debug::Log("Intro Theme Name " + intro.value_or(""));
    // Without an intro name no closing event will restart the slideshow, so it has to start here.
    if (!intro || intro->empty()) StartFadeInFadeOut();
}

void SavingController::StartFadeInFadeOut()
{
    // A single photo has nothing to fade to; the one StartRecordingAfter put up simply stays.
    if (PhotoCount() <= 1) {
        Debug::Log("ImageController Count 1 ");
        return;
    }
    if (FadeImage* slideshow = Slideshow()) {
        // Off and then on guarantees a change of state, even if the slideshow was already enabled
        // when this was called.
        slideshow->SetEnabled(false);
        slideshow->SetEnabled(true);
    }
    Debug::Log("ImageController Count more ");
}

void SavingController::SaveFailed()
{
    // Lowering the flag is what lets Choose accept another attempt.
    saveStart = false;
    if (renderingScreen) renderingScreen->SetActive(false);
}

void SavingController::Reflect()
{
    engine::Registry::Define<SavingController>("SavingController")
        .Field("renderingScreen", &SavingController::renderingScreen)
        .Field("waterMark", &SavingController::waterMark)
        .Field("Ui", &SavingController::Ui)
        .Field("saveStart", &SavingController::saveStart)
        .Field("watermarkDialog", &SavingController::watermarkDialog)
        .Op("OpenWatermarkDialog", &SavingController::OpenWatermarkDialog)
        .Op("DialogOpen", &SavingController::DialogOpen)
        .Op("DialogClose", &SavingController::DialogClose)
        .Op("WithWatermark", &SavingController::WithWatermark)
        .Op("WithoutWatermark", &SavingController::WithoutWatermark)
        .Op("ThemeActiveFalse", &SavingController::ThemeActiveFalse)
        .Op("StartFadeInFadeOut", &SavingController::StartFadeInFadeOut);
}

} // namespace zorvane
