#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/tween/SequenceHandle.hpp"
#include "engine/tween/TweenHandle.hpp"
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
    void Update() override;

    void ComboTween();
    void ZoomIn();
    void ZoomOut();
    void ColorRedStart();
    void ColorRedClose();

    static void Reflect();

private:
    [[nodiscard]] std::optional<std::vector<double>> BeatChangeEnds() const;
    [[nodiscard]] engine::TweenHandle FadeOutTo(int k, float seconds);
    void ChangeSprite(size_t index);
    void ChangeSprite1() { ChangeSprite(1); }
    void ChangeSprite2() { ChangeSprite(2); }
    void ChangeSprite3() { ChangeSprite(3); }
    void ChangeSprite4() { ChangeSprite(4); }

    engine::SequenceHandle sequence;
    engine::Ref<engine::Image> image;
    // On the beat: song seconds at which each change's fade ends, and the next change (1 to 4).
    std::vector<double> m_beatEnds;
    size_t m_nextChange = 1;
};

} // namespace zorvane
