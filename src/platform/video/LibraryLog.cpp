#include "platform/video/LibraryLog.hpp"

extern "C" {
#include <libavutil/log.h>
}

namespace zorvane::platform {

void QuietMediaLibraryLogs()
{
    av_log_set_level(AV_LOG_WARNING);
}

} // namespace zorvane::platform
