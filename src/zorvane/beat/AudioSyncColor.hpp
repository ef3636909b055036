#pragma once

#include "engine/ui/Widgets.hpp"
#include "zorvane/beat/AudioSyncer.hpp"

#include <vector>

namespace zorvane {

// Moves the colour of its image widget to a random beat colour on beats.
class AudioSyncColor : public AudioSyncer {
public:
    std::vector<engine::Color> beatColors;
    engine::Color restColor;

    void Start() override;
    void OnUpdate() override;
    void OnBeat() override;

    static void Reflect();

private:
    engine::Routine MoveToColor(engine::Color _target);
    [[nodiscard]] engine::Color RandomColor();

    int m_randomIndx = 0;
    engine::Ref<engine::Image> m_img;
};

} // namespace zorvane
