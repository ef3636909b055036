#pragma once

#include "platform/log/Log.hpp"

#include <cstdio>
#include <memory>
#include <string>

namespace zorvane::app {

// Where the module's log lines go while a command runs: a file, standard error, or both.
// The previous sink comes back when this ends.
class ModuleLog {
public:
    ModuleLog() = default;
    ~ModuleLog();
    ModuleLog(const ModuleLog&) = delete;
    ModuleLog& operator=(const ModuleLog&) = delete;

    // `path` empty: no file. False with `error` when the file cannot be written; nothing is
    // redirected then.
    bool Open(const std::string& path, bool toStandardError, std::string& error);
    [[nodiscard]] const std::string& Path() const { return m_path; }

private:
    struct FileClose {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileClose> m_file;
    std::string m_path;
    bool m_redirected = false;
    platform::Log::Sink m_previous;
};

} // namespace zorvane::app
