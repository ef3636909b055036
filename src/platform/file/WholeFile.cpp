/*
 * Replaces a file's content as a whole: the caller's function writes to a temporary file beside
 * the target, which is flushed, synced, closed and only then renamed over it. Until the rename the
 * old file is untouched, and a failed step removes the temporary one. A RemoveOnSignal guard
 * covers the temporary path while the work runs.
 */
#include "platform/file/WholeFile.hpp"

#include "platform/file/MoveFile.hpp"
#include "platform/file/OwnedName.hpp"
#include "platform/file/RemoveOnSignal.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

namespace zorvane::platform {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int code)
{
    return std::strerror(code);
}

// The path to replace: a link's own file, so the link stays a link; mode is its permissions,
// or 0 when there is no file yet.
bool ResolveTarget(const std::string& path, fs::path& target, mode_t& mode, std::string& error)
{
    target = path;
    mode = 0;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return true;
        error = ErrnoText(errno);
        return false;
    }
    if (S_ISLNK(info.st_mode)) {
        std::error_code ec;
        target = fs::weakly_canonical(path, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        if (::stat(target.c_str(), &info) != 0) {
            if (errno == ENOENT) return true; // a dangling link: its file is made
            error = ErrnoText(errno);
            return false;
        }
    }
    if (!S_ISREG(info.st_mode)) {
        error = "not a regular file; it is left as it is";
        return false;
    }
    // Permission bits along with set-user-ID, set-group-ID and sticky, without the file type.
    mode = info.st_mode & 07777;
    return true;
}

} // namespace

bool WriteWholeFile(const std::string& path, const std::function<bool(FILE*)>& write, std::string& error)
{
    fs::path target;
    mode_t mode = 0;
    std::string why;
    if (path.empty() || !ResolveTarget(path, target, mode, why)) {
        error = "cannot write '" + path + "': " + (path.empty() ? "no path" : why);
        return false;
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    RemoveStaleParts(folder.string());
    // Made in the target's own folder, since a rename cannot cross file systems.
    const std::string temporary = (folder / OwnedName("." + target.filename().string())).string();
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = "cannot write '" + path + "': cannot create a file in its folder: " + ErrnoText(errno);
        return false;
    }
    RemoveOnSignal removal(temporary);
    if (mode != 0) ::fchmod(fd, mode); // a replaced file keeps who may read it
    std::unique_ptr<FILE, int (*)(FILE*)> file(::fdopen(fd, "wb"), &std::fclose);
    if (!file) {
        ::close(fd);
        ::unlink(temporary.c_str());
        error = "cannot write '" + path + "': out of memory";
        return false;
    }
    // Cleared so that a `write` returning false without a failed system call does not report an
    // older error.
    errno = 0;
    bool written = write(file.get());
    written = written && std::fflush(file.get()) == 0 && !std::ferror(file.get());
    int code = errno;
    // Synced before the rename, so the target's name is not given to data still waiting to reach
    // the disk.
    if (written && ::fsync(fd) != 0) {
        written = false;
        code = errno;
    }
    // release() keeps the deleter from closing the stream twice. The result counts because closing
    // can report a late write error.
    if (std::fclose(file.release()) != 0 && written) {
        written = false;
        code = errno;
    }
    if (written && !MoveFile(temporary, target.string(), true, why)) {
        written = false;
        // MoveFile has given its reason as text, so no errno text may overwrite it below.
        code = 0;
        error = "cannot write '" + path + "': " + why;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        if (code != 0 || error.empty())
            error = "cannot write '" + path + "'" + (code ? ": " + ErrnoText(code) : std::string());
        return false;
    }
    return true;
}

} // namespace zorvane::platform
