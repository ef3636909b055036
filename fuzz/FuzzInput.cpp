/*
 * Keeps one anonymous memory file open for the object's lifetime and hands out its /proc path,
 * aborting the process when the file cannot be made or filled.
 */
#include "FuzzInput.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace zorvane::fuzz {

InputFile::InputFile() : m_fd(memfd_create("zorvane-fuzz-input", MFD_CLOEXEC))
{
    if (m_fd < 0) {
        std::perror("memfd_create");
        std::abort();
    }
    m_path = "/proc/self/fd/" + std::to_string(m_fd);
}

InputFile::~InputFile()
{
    close(m_fd);
}

const std::string& InputFile::Write(const uint8_t* data, size_t size)
{
    // Emptying first drops the tail of a longer earlier input.
    if (ftruncate(m_fd, 0) != 0 || pwrite(m_fd, data, size, 0) != static_cast<ssize_t>(size)) {
        std::perror("writing the fuzz input");
        std::abort();
    }
    return m_path;
}

} // namespace zorvane::fuzz
