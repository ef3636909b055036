#include "platform/file/MoveFile.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Bionic declares renameat2 from API level 30 on; the raw system call is no way round it, as
// older releases' system-call filter kills the process for it.
#if defined(__ANDROID__) && __ANDROID_API__ < 30
#define ZORVANE_HAS_RENAMEAT2 0
#else
#define ZORVANE_HAS_RENAMEAT2 1
#endif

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

// Anything but a plain "no such file" counts as taken.
bool Taken(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// -1: this way is not supported here, try the next.
int ByRenameat2([[maybe_unused]] const std::string& from, [[maybe_unused]] const std::string& to)
{
#if ZORVANE_HAS_RENAMEAT2
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    return errno == EINVAL || errno == ENOSYS || errno == ENOTSUP ? -1 : errno;
#else
    return -1;
#endif
}

int ByLink(const std::string& from, const std::string& to)
{
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    return errno == EEXIST || errno == ENOENT ? errno : -1;
}

int ByCheckThenRename(const std::string& from, const std::string& to)
{
    if (Taken(to)) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

} // namespace

int MoveWithoutReplacing(const std::string& from, const std::string& to, NoReplaceMove first)
{
    int result = -1;
    if (first == NoReplaceMove::Renameat2) result = ByRenameat2(from, to);
    if (result < 0 && first != NoReplaceMove::CheckThenRename) result = ByLink(from, to);
    if (result < 0) result = ByCheckThenRename(from, to);
    return result;
}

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
    const int result = MoveWithoutReplacing(from, to);
    if (result == 0) return true;
    error = result == EEXIST ? OutputFileProblem(to, false) : Reason(result);
    if (error.empty()) error = Reason(EEXIST);
    return false;
}

} // namespace zorvane::platform
