#pragma once

#include "platform/file/RemoveOnSignal.hpp"

#include <chrono>
#include <optional>
#include <string>

namespace zorvane::platform {

// The names of one recording on disk. The temporary file ".<name>" plus an OwnedName suffix is
// created exclusively, so two writers never share one, and a later run can tell a killed
// writer's leftover from a live one or a person's file; it is removed if the run is stopped by
// a signal. Publishing never replaces an existing
// file: a taken name moves on to the next free millisecond (a given name gets "_1", "_2", ...)
// and the log says so.
class RecordingFile {
public:
    // Removes stale temporary files in the folder, then claims the first free name: the time's
    // RecordingFileName when fileName is empty, else fileName. No value, with error, when the
    // folder is missing or cannot take a file.
    [[nodiscard]] static std::optional<RecordingFile> Claim(const std::string& folder, const std::string& fileName,
                                                            std::chrono::system_clock::time_point when,
                                                            std::string& error);

    [[nodiscard]] const std::string& TemporaryPath() const { return m_temporaryPath; }
    [[nodiscard]] const std::string& FinalPath() const { return m_finalPath; }

    // Moves the complete temporary file to the final name, or to the next free one (FinalPath
    // then names it). False, with error, when no name can be had; the temporary file stays.
    [[nodiscard]] bool Publish(std::string& error);

private:
    RecordingFile() = default;
    [[nodiscard]] std::string NameFor(int attempt) const;

    std::string m_folder;
    std::string m_fileName; // as given; empty: named by m_when
    std::chrono::system_clock::time_point m_when;
    int m_attempt = 0;
    std::string m_temporaryPath;
    std::string m_finalPath;
    RemoveOnSignal m_removal;
};

} // namespace zorvane::platform
