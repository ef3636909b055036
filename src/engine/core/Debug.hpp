#pragma once

#include <string>
#include <string_view>

namespace zorvane::engine {

class Debug {
public:
    static void Log(std::string_view message);
};

// Shortest decimal text that reads back to the same float ("19.98", "0.5", "1").
[[nodiscard]] std::string FormatFloat(float value);
// "True" / "False", as the module's logs print booleans.
[[nodiscard]] inline const char* FormatBool(bool value)
{
    return value ? "True" : "False";
}

} // namespace zorvane::engine
