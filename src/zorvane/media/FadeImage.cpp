#include "zorvane/media/FadeImage.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"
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

// Points at the controller's live list, not a copy; null when there is no controller.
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
    m_beatEnds.clear();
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
    m_nextChange = 1;
    if (std::optional<std::vector<double>> ends = BeatChangeEnds()) {
        // Each change starts from Update, as the song reaches it.
        m_beatEnds = std::move(*ends);
        Debug::Log("FadeImage sequence built");
        return;
    }
    m_beatEnds.clear();
    sequence = Tween::NewSequence(*this);
    sequence.AppendInterval(kHoldSeconds);
    Debug::Log("FadeImage sequence built");
    for (int k = 1; k < kSlideshowPhotos && totalImage > k; ++k) {
        sequence.Append(FadeOutTo(k, kFadeSeconds));
        sequence.Append(Tween::FadeTo(*image, 1.0f, kFadeSeconds));
        sequence.AppendInterval(kHoldSeconds);
    }
    sequence.Play();
}

engine::TweenHandle FadeImage::FadeOutTo(int k, float seconds)
{
    void (FadeImage::*const changes[])() = {nullptr, &FadeImage::ChangeSprite1, &FadeImage::ChangeSprite2,
                                            &FadeImage::ChangeSprite3, &FadeImage::ChangeSprite4};
    auto change = changes[k];
    return Tween::FadeTo(*image, 0.0f, seconds).OnComplete([this, change] { (this->*change)(); });
}

void FadeImage::Update()
{
    if (m_nextChange > m_beatEnds.size() || !image) return;
    const AudioController* song = AudioController::Instance;
    if (!song || !song->audioSource || !song->audioSource->IsPlaying()) return;
    const double frame = engine::Time::DeltaTime();
    // The song's position when a sequence made now stands at its start: this frame shows the
    // song at the start of its samples (Time() is at their end), and the sequence advances a
    // frame before it is shown.
    const double zero = song->audioSource->Time() - 2.0 * frame;
    const double end = m_beatEnds[m_nextChange - 1];
    if (zero < end - 2.0 * kFadeSeconds - frame) return;
    const int k = static_cast<int>(m_nextChange++);
    sequence.Kill();
    sequence = Tween::NewSequence(*this);
    // The fade out takes up the part frame, so the fade back in ends on the beat.
    sequence.Append(FadeOutTo(k, static_cast<float>(std::max(0.0, end - kFadeSeconds - zero))));
    sequence.Append(Tween::FadeTo(*image, 1.0f, kFadeSeconds));
    sequence.Play();
}

// Where each photo change's fade ends, in song seconds, when the composition cuts on the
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
    // A frame shows the song as it is at the start of the frame's samples; Time() is at their end.
    const double start = song->audioSource->Time() - engine::Time::DeltaTime();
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
    std::string shown = "FadeImage: changes end at song seconds";
    for (const double end : plan->changeEnds) {
        std::snprintf(text, sizeof text, " %.3f", end);
        shown += text;
    }
    Debug::Log(shown);
    return plan->changeEnds;
}

void FadeImage::ChangeSprite(size_t index)
{
    Debug::Log("onComplete Called");
    // Read at this moment: the list may have been replaced while the slideshow played.
    const auto* photos = Photos();
    if (image && photos && index < photos->size()) image->sprite = (*photos)[index];
}

// Starts a loop in which each step launches the next on completion: grow, turn red, return to
// white, shrink, grow again. One round takes 1.0 + 0.1 + 0.3 + 1.0 = 2.4 s. Without an image the
// chain stops at a colour step.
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
