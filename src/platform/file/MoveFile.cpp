#include "platform/file/MoveFile.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvane::platform {
namespace {

std::string Reason(int code)
{
    if (code == EEXIST) return "a file of that name exists (--force replaces it)";
    if (code == EXDEV) return "it is on another file system";
    return std::strerror(code);
}

std::string Kind(mode_t mode)
{
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

} // namespace

std::string OutputFileProblem(const std::string& path, bool replace)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? std::string() : Reason(errno);
    if (!S_ISREG(info.st_mode)) return "it is " + Kind(info.st_mode) + ", not a regular file; it is left as it is";
    return replace ? std::string() : Reason(EEXIST);
}

bool MoveFile(const std::string& from, const std::string& to, bool replace, std::string& error)
{
    if (replace) {
        // Checked right before the rename: what is not a regular file is never replaced.
        if (std::string problem = OutputFileProblem(to, true); !problem.empty()) {
            error = problem;
            return false;
        }
        if (std::rename(from.c_str(), to.c_str()) == 0) return true;
        error = Reason(errno);
        return false;
    }
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        error = errno == EEXIST ? OutputFileProblem(to, false) : Reason(errno);
        if (error.empty()) error = Reason(EEXIST);
        return false;
    }
    // File systems without the flag: a hard link is made only where no name exists.
    if (::link(from.c_str(), to.c_str()) != 0) {
        error = errno == EEXIST ? OutputFileProblem(to, false) : Reason(errno);
        if (error.empty()) error = Reason(EEXIST);
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

} // namespace zorvane::platform
