#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/tween/SequenceHandle.hpp"
#include "engine/ui/Widgets.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace zorvane {

// Photos the slideshow shows at most; later entries of the sprite list are never shown.
inline constexpr int kSlideshowPhotos = 5;

// The photo slideshow: each enabling plays the sprite list once from the first photo, each
// following photo fading in over the previous one, up to the fifth.
class FadeImage : public engine::Behaviour {
public:
    engine::SpritePtr sprite;
    engine::SpritePtr sprite2;
    int32_t totalImage = 0;

    void OnEnable() override;
    void OnDisable() override;

    void ComboTween();
    void ZoomIn();
    void ZoomOut();
    void ColorRedStart();
    void ColorRedClose();

    static void Reflect();

private:
    [[nodiscard]] std::optional<std::vector<double>> BeatChangeEnds() const;
    void ChangeSprite(size_t index);
    void ChangeSprite1() { ChangeSprite(1); }
    void ChangeSprite2() { ChangeSprite(2); }
    void ChangeSprite3() { ChangeSprite(3); }
    void ChangeSprite4() { ChangeSprite(4); }

    engine::SequenceHandle sequence;
    engine::Ref<engine::Image> image;
};

} // namespace zorvane
