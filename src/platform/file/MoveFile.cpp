/*
 * Moves a file by rename, with or without leave to replace the target. Without it, the kernel
 * checks the name and renames in one call, so no other process can create the target in between.
 */
#include "platform/file/MoveFile.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zorvane::platform {
namespace {

std::string Reason(int code)
{
    if (code == EEXIST) return "a file of that name exists (--force replaces it)";
    if (code == EXDEV) return "it is on another file system";
    return std::strerror(code);
}

} // namespace

bool MoveFile(const std::string& from, const std::string& to, bool replace, std::string& error)
{
    if (replace) {
        if (std::rename(from.c_str(), to.c_str()) == 0) return true;
        error = Reason(errno);
        return false;
    }
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two codes mean the flag or the call is not supported. Others, such as EEXIST for a
    // taken name, are final.
    if (errno != EINVAL && errno != ENOSYS) {
        error = Reason(errno);
        return false;
    }
    // File systems without the flag: a hard link is made only where no name exists.
    if (::link(from.c_str(), to.c_str()) != 0) {
        error = Reason(errno);
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

} // namespace zorvane::platform
