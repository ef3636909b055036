/*
 * Registers the image's sprite, tint, fill, size and aspect setting, so that they can be set by
 * field name.
 */
#include "engine/ui/Image.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane::engine {

void Image::Reflect()
{
    Registry::Define<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("fillAmount", &Image::fillAmount)
        .Field("size", &Image::size)
        .Field("preserveAspect", &Image::preserveAspect);
}

} // namespace zorvane::engine
