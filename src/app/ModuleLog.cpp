/*
 * Sends the module's log lines to a newly created file, to standard error or to both for as long
 * as the object lives. Open first settles on a file name and creates the file, then has it removed
 * on a signal, and swaps the log sink last, so a failure on the way leaves logging as it was. The
 * destructor puts the old sink back, closes the file, and deletes it unless it was marked to stay.
 */
#include "app/ModuleLog.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace zorvane::app {
namespace {

constexpr int kMaxFreeNames = 1000;

// Number 0 is the path itself; "out/run.log" with 2 gives "out/run_2.log", in the same folder.
std::string Numbered(const std::string& path, int number)
{
    if (number == 0) return path;
    const std::filesystem::path p(path);
    return (p.parent_path() / (p.stem().string() + "_" + std::to_string(number) + p.extension().string())).string();
}

} // namespace

ModuleLog::~ModuleLog()
{
    // The sink holds the raw file pointer, so it must be replaced before the file is closed.
    if (m_redirected) platform::Log::SetSink(std::move(m_previous));
    m_file.reset();
    if (!m_keep && !m_path.empty()) ::unlink(m_path.c_str());
}

bool ModuleLog::Open(const std::string& path, bool freeName, bool toStandardError, std::string& error)
{
    if (!path.empty()) {
        int fd = -1;
        std::string tried;
        for (int number = 0; number < (freeName ? kMaxFreeNames : 1) && fd < 0; ++number) {
            tried = Numbered(path, number);
            // A new file only (O_EXCL never follows a link); non-blocking, so nothing can hang it.
            fd = ::open(tried.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
            // Another number helps only when the name is taken; other errors end the search.
            if (fd < 0 && errno != EEXIST) break;
        }
        if (fd < 0) {
            error = errno == EEXIST ? "the log file " + path +
                                          " exists; the log never replaces a file: remove it or name another with --log"
                                    : "the log file " + tried + " cannot be written: " + std::strerror(errno);
            return false;
        }
        m_removal = platform::RemoveOnSignal(tried);
        // Set before fdopen, so the destructor also removes the file when that step fails.
        m_path = tried;
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        m_file.reset(::fdopen(fd, "w"));
        if (!m_file) {
            error = "the log file " + tried + " cannot be written: " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        // Line by line, so the log can be followed while the video renders.
        std::setvbuf(m_file.get(), nullptr, _IOLBF, 0);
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
