/*
 * Reserves a name for a recording by creating an empty temporary file, and later moves the
 * finished file to its final name in the same folder. Claim and Publish walk one sequence of names
 * from NameFor, and Publish resumes at the attempt Claim settled on. A final name found free by
 * Claim is not held, so Publish relies on the move itself to detect a file that appeared since.
 */
#include "platform/video/RecordingFile.hpp"

#include "platform/file/MoveFile.hpp"
#include "platform/file/OwnedName.hpp"
#include "platform/log/Log.hpp"
#include "platform/video/OutputPath.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace zorvane::platform {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxAttempts = 1000; // a second's worth of milliseconds
// The leading dot hides the unfinished file from ordinary Unix listings.
std::string TemporaryName(const std::string& name)
{
    return ProcessOwnedName("." + name);
}

// Anything but a plain "no such file" counts as taken.
bool Taken(const std::string& path)
{
    // lstat does not follow links, so a dangling symbolic link also counts as taken.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

} // namespace

std::optional<RecordingFile> RecordingFile::Claim(const std::string& folder, const std::string& fileName,
                                                  std::chrono::system_clock::time_point when, std::string& error)
{
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    if (!fs::is_directory(folder, ec)) {
        error = "Mp4Writer: output folder missing: '" + folder + "'";
        return std::nullopt;
    }
    RemoveStaleParts(folder);
    RecordingFile file;
    file.m_folder = folder;
    file.m_fileName = fileName;
    file.m_when = when;
    for (; file.m_attempt < kMaxAttempts; ++file.m_attempt) {
        const std::string name = file.NameFor(file.m_attempt);
        file.m_finalPath = (fs::path(folder) / name).string();
        file.m_temporaryPath = (fs::path(folder) / TemporaryName(name)).string();
        if (Taken(file.m_finalPath)) continue;
        // O_EXCL makes the test and the creation one step, so two writers cannot both get this
        // name.
        const int fd = ::open(file.m_temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        // Errors such as a denied permission would meet the next name too, so they end the search.
        if (fd < 0) {
            error = "Mp4Writer: cannot create '" + file.m_temporaryPath + "': " + std::strerror(errno);
            return std::nullopt;
        }
        ::close(fd);
        // Registered only once the file was created here, so a signal cannot remove somebody
        // else's.
        file.m_removal = RemoveOnSignal(file.m_temporaryPath);
        if (file.m_attempt > 0) Log::Write("Mp4Writer: " + file.NameFor(0) + " is taken; recording to " + name);
        return file;
    }
    error = "Mp4Writer: no free file name in '" + folder + "' after " + std::to_string(kMaxAttempts) + " tries";
    return std::nullopt;
}

bool RecordingFile::Publish(std::string& error)
{
    const int first = m_attempt;
    // Counts its tries from the claimed attempt: after a claim at 2, it tries 2 to 1001.
    for (; m_attempt < first + kMaxAttempts; ++m_attempt) {
        const std::string path = (fs::path(m_folder) / NameFor(m_attempt)).string();
        // The result is itself an errno value. EEXIST moves on to the next name; any other error
        // stops with the temporary file left in place.
        const int result = MoveWithoutReplacing(m_temporaryPath, path);
        if (result == 0) {
            if (m_attempt != first)
                Log::Write("Mp4Writer: " + m_finalPath + " appeared while recording; the file is " + path);
            m_finalPath = path;
            // After the move the temporary name is gone, so its removal on a signal is given up.
            m_removal.Release();
            return true;
        }
        if (result != EEXIST) {
            error = "Mp4Writer: cannot rename to '" + path + "': " + std::strerror(result);
            return false;
        }
    }
    error = "Mp4Writer: no free name for '" + m_finalPath + "'";
    return false;
}

// Gives the same name for the same attempt, as m_when stays fixed. For attempt 2, "clip.mp4"
// becomes "clip_2.mp4", while a name made from a time ending in 123 milliseconds ends in 125.
std::string RecordingFile::NameFor(int attempt) const
{
    if (m_fileName.empty()) return RecordingFileName(".mp4", m_when + std::chrono::milliseconds(attempt));
    if (attempt == 0) return m_fileName;
    const fs::path name(m_fileName);
    return name.stem().string() + "_" + std::to_string(attempt) + name.extension().string();
}

} // namespace zorvane::platform
