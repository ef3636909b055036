/*
 * Stores the flag before calling OnEnabledChanged, so overrides read the new value; an unchanged
 * value calls nothing.
 */
#include "engine/core/Component.hpp"

namespace zorvane::engine {

void Component::SetEnabled(bool enabled)
{
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    OnEnabledChanged();
}

} // namespace zorvane::engine
