/*
 * Logs a hand-off to the bridge class before passing it to the host's function; other classes are
 * ignored.
 */
#include "embed/EmbedHost.hpp"

#include "platform/log/Log.hpp"

namespace zorvane::embed {

void EmbedHost::CallStatic(std::string_view className, std::string_view method, std::string_view text)
{
    if (!HasClass(className)) return;
    platform::Log::Write("host: " + std::string(method) + " " + std::string(text));
    if (onHandOff) onHandOff(className, method, text);
}

} // namespace zorvane::embed
