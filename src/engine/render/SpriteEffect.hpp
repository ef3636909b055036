#pragma once

#include "engine/core/Component.hpp"
#include "platform/raster/PixelKernel.hpp"

namespace zorvane::engine {

// A shader effect on a scene object: the renderer asks the first enabled one on the object
// for its kernel each time it draws that object's sprite or image (once per draw).
class SpriteEffect : public Component {
public:
    // Fills `kernel` for engine time `time`; false draws the sprite without an effect.
    [[nodiscard]] virtual bool MakeKernel(float time, platform::PixelKernel& kernel) const = 0;
};

} // namespace zorvane::engine
