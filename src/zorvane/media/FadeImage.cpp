/*
 * Plays the loaded photos as a slideshow on the image of its own object, and offers a separate
 * zoom and colour pulse. Enabling it counts the sprites in ImageController and builds one tween
 * sequence, so that list must be filled first. The sprites are looked up again at each change,
 * while the number of steps is fixed when the sequence is built. Disabling pauses the sequence and
 * resets the count.
 */
#include "zorvane/media/FadeImage.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"
#include "engine/tween/Tween.hpp"
#include "zorvane/media/ImageController.hpp"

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
    sequence = Tween::NewSequence(*this);
    sequence.AppendInterval(kHoldSeconds);
    Debug::Log("FadeImage sequence built");
    // The index is the photo's place in the list. Photo 0 is set directly above, so its slot is
    // null and the loop starts at 1. Raising kSlideshowPhotos needs more entries here.
    void (FadeImage::*const changes[])() = {nullptr, &FadeImage::ChangeSprite1, &FadeImage::ChangeSprite2,
                                            &FadeImage::ChangeSprite3, &FadeImage::ChangeSprite4};
    // Three photos give a 4 s hold and two rounds of 0.2 + 0.2 + 4 s, 12.8 s in all; five or more
    // photos give 21.6 s.
    for (int k = 1; k < kSlideshowPhotos && totalImage > k; ++k) {
        auto change = changes[k];
        // The picture is swapped when the fade-out ends, while the image is fully transparent. The
        // lambda copies the member pointer because the array is gone by then.
        sequence.Append(Tween::FadeTo(*image, 0.0f, kFadeSeconds).OnComplete([this, change] { (this->*change)(); }));
        sequence.Append(Tween::FadeTo(*image, 1.0f, kFadeSeconds));
        sequence.AppendInterval(kHoldSeconds);
    }
    sequence.Play();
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
