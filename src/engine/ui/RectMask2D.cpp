/*
 * Registers the mask component and its one field, size, by name.
 */
#include "engine/ui/RectMask2D.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane::engine {

void RectMask2D::Reflect()
{
    Registry::Define<RectMask2D>("RectMask2D").Field("size", &RectMask2D::size);
}

} // namespace zorvane::engine
