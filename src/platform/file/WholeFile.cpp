/*
 * Writes a file so that its name shows either the old content or the complete new one. The target
 * is resolved first, then parts left by dead processes are cleared, and the caller's function
 * fills a temporary file in the target's folder. That file is flushed, synced, closed and renamed
 * over the target, in this order. The process id in the temporary name is what lets a later run
 * tell a stale part from a live one.
 */
#include "platform/file/WholeFile.hpp"

#include "platform/log/Log.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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
    // Keeps the permission bits with setuid, setgid and sticky, and drops the file type.
    mode = info.st_mode & 07777;
    return true;
}

constexpr std::string_view kPartSuffix = ".part";

// The writer's process id in ".<name>.<pid>.part" or ".<name>.<pid>-<n>.part", or 0 when the
// name is not one of ours.
pid_t WriterOf(const std::string& name)
{
    if (name.size() < 2 + kPartSuffix.size() || name[0] != '.' || !name.ends_with(kPartSuffix)) return 0;
    std::string stem = name.substr(0, name.size() - kPartSuffix.size());
    // A dash counts only after the last dot, so one in the song's name stays:
    // ".my-song.wav.412-3.part" gives 412.
    if (const size_t dash = stem.rfind('-'); dash != std::string::npos && dash > stem.rfind('.')) stem.resize(dash);
    const size_t dot = stem.rfind('.');
    // A dot at 0 means there is no name before the id. The limit of 11 is the dot and ten digits,
    // which keeps the sum below from overflowing.
    if (dot == std::string::npos || dot == 0 || dot + 1 == stem.size() || stem.size() - dot > 11) return 0;
    long long pid = 0;
    for (size_t i = dot + 1; i < stem.size(); ++i) {
        if (stem[i] < '0' || stem[i] > '9') return 0;
        pid = pid * 10 + (stem[i] - '0');
    }
    // Zero must stay the refusal, because kill with 0 would ask about the caller's own process
    // group.
    return pid > 0 && pid <= INT32_MAX ? static_cast<pid_t>(pid) : 0;
}

} // namespace

// Signal 0 delivers nothing and only tests whether the process exists. Files of this process are
// skipped, since another of its writes may be under way. An id that has since been reused keeps
// its file.
void RemoveStaleParts(const std::string& folder)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t writer = WriterOf(name);
        // EPERM: the process runs under another user, so its file is live.
        if (writer == 0 || writer == ::getpid() || ::kill(writer, 0) == 0 || errno != ESRCH) continue;
        std::error_code removed;
        if (fs::remove(it->path(), removed)) Log::Write("removed '" + it->path().string() + "', left by a stopped run");
    }
}

bool WriteWholeFile(const std::string& path, const std::function<bool(FILE*)>& write, std::string& error)
{
    fs::path target;
    mode_t mode = 0;
    std::string why;
    if (path.empty() || !ResolveTarget(path, target, mode, why)) {
        error = "cannot write '" + path + "': " + (path.empty() ? "no path" : why);
        return false;
    }
    // Tells apart several writes by one process, even to the same target: 412-0, then 412-1.
    static std::atomic<unsigned> counter{0};
    // The temporary must share the target's folder, as rename cannot cross file systems. A bare
    // file name has no parent and means the current folder.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    RemoveStaleParts(folder.string());
    const std::string temporary = (folder / ("." + target.filename().string() + "." + std::to_string(::getpid()) + "-" +
                                             std::to_string(counter.fetch_add(1)) + ".part"))
                                      .string();
    // O_EXCL refuses a name that is already there, and the umask narrows 0666 for a new file.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = "cannot write '" + path + "': cannot create a file in its folder: " + ErrnoText(errno);
        return false;
    }
    if (mode != 0) ::fchmod(fd, mode); // a replaced file keeps who may read it
    std::unique_ptr<FILE, int (*)(FILE*)> file(::fdopen(fd, "wb"), &std::fclose);
    if (!file) {
        ::close(fd);
        ::unlink(temporary.c_str());
        error = "cannot write '" + path + "': out of memory";
        return false;
    }
    // Cleared so that a write function that fails without a system error gives a message with no
    // made-up reason.
    errno = 0;
    bool written = write(file.get());
    written = written && std::fflush(file.get()) == 0 && !std::ferror(file.get());
    int code = errno;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file. It also has to precede fclose, which closes fd.
    if (written && ::fsync(fd) != 0) {
        written = false;
        code = errno;
    }
    // Closes even after a failure, and release prevents a second close. A close error counts only
    // if nothing failed before, so the first cause is the one reported.
    if (std::fclose(file.release()) != 0 && written) {
        written = false;
        code = errno;
    }
    if (written && ::rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        code = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        error = "cannot write '" + path + "'" + (code ? ": " + ErrnoText(code) : std::string());
        return false;
    }
    return true;
}

} // namespace zorvane::platform
