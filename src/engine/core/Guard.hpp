#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

namespace zorvane::engine {

// The one message for anything our code throws into the engine: "Engine: <where> threw: <what>".
void LogThrown(std::string_view where, const std::exception_ptr& error);

// Runs fn; anything it throws is logged with where it happened and swallowed, so no
// exception crosses a hook, an event, a tween or a routine step. `where` is a text, or a
// callable that builds one (it only runs on a throw, so per-frame calls stay cheap).
template <class Where, class Fn>
bool Guard(const Where& where, Fn&& fn)
{
    try {
        fn();
        return true;
    } catch (...) {
        if constexpr (std::is_invocable_v<const Where&>) LogThrown(where(), std::current_exception());
        else LogThrown(where, std::current_exception());
        return false;
    }
}

} // namespace zorvane::engine
