#pragma once

namespace zorvane {

// Registers this subsystem's behaviours, so scenes can name them.
void RegisterLaunchTypes();

} // namespace zorvane
