/*
 * Turns a caught exception into one log line.
 */
#include "engine/core/Guard.hpp"

#include "engine/core/Debug.hpp"

namespace zorvane::engine {

void LogThrown(std::string_view where, const std::exception_ptr& error)
{
    std::string what = "unknown exception";
    try {
        // Rethrowing gives access to the message; anything not derived from std::exception keeps
        // the default text.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {}
    Debug::Log("Engine: " + std::string(where) + " threw: " + what);
}

} // namespace zorvane::engine
