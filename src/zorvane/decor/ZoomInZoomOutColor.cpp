/*
 * Builds one tween sequence at start that zooms five images in turn. An image given a colour
 * flashes at the top of its zoom, and the first image flashes red once the whole sequence is done.
 * Callbacks hold references that are tested before use, as an image may be gone by then.
 */
#include "zorvane/decor/ZoomInZoomOutColor.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"
#include "engine/tween/Tween.hpp"

#include <optional>
#include <utility>

namespace zorvane {
namespace {

using engine::Color;

constexpr float kZoomScale = 1.1f;
constexpr float kRestScale = 1.0f;
constexpr float kZoomSeconds = 1.0f;
constexpr float kPauseSeconds = 1.0f;
constexpr float kFlashInSeconds = 0.1f;
constexpr float kFlashOutSeconds = 0.5f;

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

// Tints to the colour, then back to white; the tweens die with the image.
void Flash(const engine::Ref<engine::Image>& image, Color color)
{
    if (!image) return;
    // The tint takes 0.1 s and the return 0.5 s, so a flash is over before the 1 s zoom back down
    // ends. It ends at white, not at the tint the image had before.
    engine::Tween::ColorTo(*image, color, kFlashInSeconds).OnComplete([image] {
        if (image) engine::Tween::ColorTo(*image, Color::White(), kFlashOutSeconds);
    });
}

void AppendZoom(engine::SequenceHandle& sequence, engine::Image& image, std::optional<Color> flash)
{
    engine::GameObject& object = image.Owner();
    engine::TweenHandle up = engine::Tween::ScaleTo(object, kZoomScale, kZoomSeconds);
    // The flash starts when the upward zoom completes and runs beside the downward one, so it adds
    // no time to the sequence.
    if (flash) up.OnComplete([target = engine::Ref<engine::Image>(&image), color = *flash] { Flash(target, color); });
    sequence.Append(up).Append(engine::Tween::ScaleTo(object, kRestScale, kZoomSeconds));
}

} // namespace

void ZoomInZoomOutColor::Start()
{
    // All five are needed, because the code below dereferences them without further tests.
    if (!addImage || !particles || !effects || !intoSlide || !text) {
        engine::Debug::Log("ZoomInZoomOutColor: not all five images are set on '" + Owner().name + "'");
        return;
    }
    sequence = engine::Tween::NewSequence(*this);
    // With the pauses the pass lasts 14 s: 2 + 1 for this image, 3 * (2 + 1) for the next three
    // and 2 for the text.
    AppendZoom(sequence, *addImage, std::nullopt);
    sequence.AppendInterval(kPauseSeconds);
    const std::pair<engine::Image*, Color> flashed[] = {
        {particles.Get(), kBlue}, {effects.Get(), kGreen}, {intoSlide.Get(), kCyan}};
    for (const auto& [image, color] : flashed) {
        AppendZoom(sequence, *image, color);
        sequence.AppendInterval(kPauseSeconds);
    }
    AppendZoom(sequence, *text, kYellow);
    // The red flash belongs to the whole pass, so it comes last, after the text has settled.
    sequence.OnComplete([target = addImage] { Flash(target, kRed); });
}

void ZoomInZoomOutColor::Reflect()
{
    engine::Registry::Define<ZoomInZoomOutColor>("ZoomInZoomOutColor")
        .Field("addImage", &ZoomInZoomOutColor::addImage)
        .Field("particles", &ZoomInZoomOutColor::particles)
        .Field("effects", &ZoomInZoomOutColor::effects)
        .Field("intoSlide", &ZoomInZoomOutColor::intoSlide)
        .Field("text", &ZoomInZoomOutColor::text);
}

} // namespace zorvane
