/*
 * Forwards messages to the platform log and formats floats with std::to_chars, which ignores the
 * locale.
 */
#include "engine/core/Debug.hpp"

#include "platform/log/Log.hpp"

#include <charconv>

namespace zorvane::engine {

void Debug::Log(std::string_view message)
{
    platform::Log::Write(message);
}

std::string FormatFloat(float value)
{
    // The shortest form of a float fits easily, so the result's error code is not checked.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace zorvane::engine
