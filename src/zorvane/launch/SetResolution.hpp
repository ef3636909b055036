#pragma once

#include "engine/core/Behaviour.hpp"

namespace zorvane {

// Fits its canvas to the screen's shape: screens wider than the layout match its height,
// the others its width.
class SetResolution : public engine::Behaviour {
public:
    void Awake() override;

    static void Reflect();
};

} // namespace zorvane
