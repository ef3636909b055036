#pragma once

namespace zorvane {

// Registers the motion behaviours and the option label colour, so scenes can name them.
void RegisterDecorTypes();

} // namespace zorvane
