#pragma once

#include "engine/core/Behaviour.hpp"

namespace zorvane {

// Spins its object like a record, about its own forward axis through its own position.
class DiskRoation : public engine::Behaviour {
public:
    static void Reflect();
    void Update() override;
};

} // namespace zorvane
