#pragma once

namespace zorvane {

// Registers the beat detector, so scenes can name it, set its fields and bind its operations.
void RegisterBeatTypes();

} // namespace zorvane
