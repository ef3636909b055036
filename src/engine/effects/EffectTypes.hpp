#pragma once

namespace zorvane::engine {

// Registers the shader effect components ("GrayscaleEffect", ... with their tuning values as
// fields) so scenes can name them.
void RegisterEffectTypes();

} // namespace zorvane::engine
