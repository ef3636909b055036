#include "platform/video/LibraryLog.hpp"

#include "platform/log/Log.hpp"

#include <cstdarg>
#include <string>

extern "C" {
#include <libavutil/log.h>
}

namespace zorvane::platform {
namespace {

constexpr size_t kMaxPendingBytes = 4096; // a line never ended is still logged, in pieces

// FFmpeg writes a line in several calls; each thread gathers its own until the line ends.
void ToLog(void* context, int level, const char* format, va_list arguments)
{
    if (level > av_log_get_level()) return;
    thread_local std::string pending;
    thread_local int printPrefix = 1;
    char text[1024];
    va_list copy;
    va_copy(copy, arguments);
    av_log_format_line2(context, level, format, copy, text, sizeof text, &printPrefix);
    va_end(copy);
    pending += text;
    for (size_t end; (end = pending.find('\n')) != std::string::npos || pending.size() > kMaxPendingBytes;) {
        const size_t take = end == std::string::npos ? pending.size() : end;
        if (take > 0) Log::Write("FFmpeg: " + pending.substr(0, take));
        pending.erase(0, end == std::string::npos ? take : take + 1);
    }
}

} // namespace

void QuietMediaLibraryLogs()
{
    av_log_set_level(AV_LOG_WARNING);
    av_log_set_callback(ToLog);
}

} // namespace zorvane::platform
