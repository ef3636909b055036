#pragma once

namespace zorvane {

// Registers every component type of the engine and the module, so scenes can name them.
void RegisterModuleTypes();

} // namespace zorvane
