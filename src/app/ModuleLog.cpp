#include "app/ModuleLog.hpp"

#include <cerrno>
#include <cstring>

namespace zorvane::app {

ModuleLog::~ModuleLog()
{
    if (m_redirected) platform::Log::SetSink(std::move(m_previous));
}

bool ModuleLog::Open(const std::string& path, bool toStandardError, std::string& error)
{
    if (!path.empty()) {
        m_file.reset(std::fopen(path.c_str(), "w"));
        if (!m_file) {
            error = "the log file " + path + " cannot be written: " + std::strerror(errno);
            return false;
        }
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
