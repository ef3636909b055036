#include "zorvane/media/FadeImage.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"
#include "engine/tween/Tween.hpp"
#include "zorvane/launch/DataController.hpp"
#include "zorvane/media/AudioController.hpp"
#include "zorvane/media/ImageController.hpp"

#include <algorithm>
#include <cstdio>

namespace zorvane {

using engine::Debug;
using engine::Tween;

namespace {

constexpr float kHoldSeconds = 4.0f;
constexpr float kFadeSeconds = 0.2f;

const std::vector<engine::SpritePtr>* Photos()
{
    return ImageController::Instance ? &ImageController::Instance->allSprite : nullptr;
}

} // namespace

void FadeImage::OnEnable()
{
    image.Reset(GetComponent<engine::Image>());
    totalImage = Photos() ? static_cast<int32_t>(Photos()->size()) : 0;
    Debug::Log("FadeImage total " + std::to_string(totalImage));
    ComboTween();
}

void FadeImage::OnDisable()
{
    totalImage = 0;
    sequence.Pause();
}

void FadeImage::ComboTween()
{
    // Enabled with no photos there is nothing to show; the display keeps its picture.
    if (!Photos() || Photos()->empty() || !image) {
        Debug::Log("FadeImage: no photos to show");
        return;
    }
    image->sprite = Photos()->front();
    // The paused sequence of an earlier enabling never plays again; drop it.
    sequence.Kill();
    const std::optional<std::vector<double>> beatEnds = BeatChangeEnds();
    sequence = Tween::NewSequence(*this);
    if (!beatEnds) sequence.AppendInterval(kHoldSeconds);
    Debug::Log("FadeImage sequence built");
    void (FadeImage::*const changes[])() = {nullptr, &FadeImage::ChangeSprite1, &FadeImage::ChangeSprite2,
                                            &FadeImage::ChangeSprite3, &FadeImage::ChangeSprite4};
    double at = 0.0; // seconds into the slideshow
    for (int k = 1; k < kSlideshowPhotos && totalImage > k; ++k) {
        auto change = changes[k];
        if (beatEnds) {
            // The hold ends so that the fade back in ends on the beat.
            const double end = (*beatEnds)[static_cast<size_t>(k - 1)];
            sequence.AppendInterval(static_cast<float>(end - 2.0 * kFadeSeconds - at));
            at = end;
        }
        sequence.Append(Tween::FadeTo(*image, 0.0f, kFadeSeconds).OnComplete([this, change] { (this->*change)(); }));
        sequence.Append(Tween::FadeTo(*image, 1.0f, kFadeSeconds));
        if (!beatEnds) sequence.AppendInterval(kHoldSeconds);
    }
    sequence.Play();
}

// Where each photo change's fade ends, in seconds from now, when the composition cuts on the
// beat and the song's beats are sure; no value for the fixed rhythm.
std::optional<std::vector<double>> FadeImage::BeatChangeEnds() const
{
    const DataController* data = DataController::Instance;
    const int changes = std::min<int>(totalImage, kSlideshowPhotos) - 1;
    if (!data || !data->photoCuts.onBeats || changes < 1) return std::nullopt;
    AudioController* song = AudioController::Instance;
    if (!song || !song->audioSource || !song->audioSource->IsPlaying()) {
        Debug::Log("FadeImage: no song plays to cut on; the fixed rhythm plays");
        return std::nullopt;
    }
    const double start = song->audioSource->Time();
    const platform::BeatAnalysis& beats = song->SongBeats();
    const std::optional<BeatCutPlan> plan =
        PlanBeatCuts(beats, start, changes, data->photoCuts.beatsPerPhoto, 2.0 * kFadeSeconds);
    if (!plan) {
        Debug::Log("FadeImage: the song's beats are not sure (" + beats.doubt + "); the fixed rhythm plays");
        return std::nullopt;
    }
    char text[96];
    std::snprintf(text, sizeof text, "FadeImage: photo changes on the beat, every %d beats at %.1f BPM",
                  plan->beatsPerPhoto, beats.tempoBpm);
    Debug::Log(text);
    std::vector<double> ends;
    for (const double end : plan->changeEnds) ends.push_back(end - start);
    return ends;
}

void FadeImage::ChangeSprite(size_t index)
{
    Debug::Log("onComplete Called");
    // Read at this moment: the list may have been replaced while the slideshow played.
    const auto* photos = Photos();
    if (image && photos && index < photos->size()) image->sprite = (*photos)[index];
}

void FadeImage::ZoomIn()
{
    Tween::ScaleTo(Owner(), 1.2f, 1.0f).OnComplete([this] { ColorRedStart(); });
}

void FadeImage::ColorRedStart()
{
    if (image) Tween::ColorTo(*image, {1.0f, 0.0f, 0.0f, 1.0f}, 0.1f).OnComplete([this] { ColorRedClose(); });
}

void FadeImage::ColorRedClose()
{
    if (image) Tween::ColorTo(*image, engine::Color::White(), 0.3f).OnComplete([this] { ZoomOut(); });
}

void FadeImage::ZoomOut()
{
    Tween::ScaleTo(Owner(), 1.0f, 1.0f).OnComplete([this] { ZoomIn(); });
}

void FadeImage::Reflect()
{
    engine::Registry::Define<FadeImage>("FadeImage")
        .Field("sprite", &FadeImage::sprite)
        .Field("sprite2", &FadeImage::sprite2)
        .Op("ComboTween", &FadeImage::ComboTween)
        .Op("ZoomIn", &FadeImage::ZoomIn)
        .Op("ZoomOut", &FadeImage::ZoomOut)
        .Op("ColorRedStart", &FadeImage::ColorRedStart)
        .Op("ColorRedClose", &FadeImage::ColorRedClose);
}

} // namespace zorvane
