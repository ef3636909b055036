/*
 * Reads the launch's screen size as a pair: if either side is absent or not positive, both are
 * replaced, so callers can divide by either one.
 */
#include "zorvane/launch/ScreenSize.hpp"

#include "engine/core/Engine.hpp"
#include "platform/host/HostBridge.hpp"

namespace zorvane {

engine::Vec2 ScreenSize()
{
    const platform::HostBridge* host = engine::Engine::Current().Host();
    const platform::ExtrasBundle* extras = host ? host->IntentExtras() : nullptr;
    const int width = extras ? extras->getInt("width") : 0;
    const int height = extras ? extras->getInt("height") : 0;
    if (width <= 0 || height <= 0) return {720.0f, 1280.0f};
    return {static_cast<float>(width), static_cast<float>(height)};
}

} // namespace zorvane
