#pragma once

#include "engine/particles/SimulationSpeed.hpp"
#include "engine/ui/Widgets.hpp"
#include "zorvane/beat/AudioSyncer.hpp"

namespace zorvane {

// Moves the simulation speed of its particle system on beats; the particle slider adds to
// the beat target, read at the beat.
class AudioSyncParticle : public AudioSyncer {
public:
    float restfillValue = 0.0f;
    float beatfillValue = 0.0f;
    engine::Ref<engine::Slider> particleSlider;

    void Start() override;
    void OnUpdate() override;
    void OnBeat() override;

    static void Reflect();

private:
    engine::Routine MoveToFill(float _target);
    [[nodiscard]] engine::SimulationSpeed* Particles() const;

    engine::Ref<engine::Component> ps; // the particle system, found when first run
};

} // namespace zorvane
