#include "app/ModuleLog.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zorvane::app {

ModuleLog::~ModuleLog()
{
    if (m_redirected) platform::Log::SetSink(std::move(m_previous));
}

bool ModuleLog::Open(const std::string& path, bool toStandardError, std::string& error)
{
    if (!path.empty()) {
        // Non-blocking open: a FIFO nobody reads is refused instead of hanging the run.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        m_file.reset(fd >= 0 ? ::fdopen(fd, "w") : nullptr);
        if (!m_file) {
            error = "the log file " + path + " cannot be written: " + std::strerror(errno);
            if (fd >= 0) ::close(fd);
            return false;
        }
        // Line by line, so the log can be followed while the video renders.
        std::setvbuf(m_file.get(), nullptr, _IOLBF, 0);
        m_path = path;
    }
    std::FILE* file = m_file.get();
    m_previous = platform::Log::SetSink([file, toStandardError](std::string_view line) {
        const int size = static_cast<int>(line.size());
        if (file) std::fprintf(file, "%.*s\n", size, line.data());
        if (toStandardError) std::fprintf(stderr, "%.*s\n", size, line.data());
    });
    m_redirected = true;
    return true;
}

} // namespace zorvane::app
