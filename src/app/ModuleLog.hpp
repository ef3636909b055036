#pragma once

#include "platform/file/RemoveOnSignal.hpp"
#include "platform/log/Log.hpp"

#include <cstdio>
#include <memory>
#include <string>

namespace zorvane::app {

// Where the module's log lines go while a command runs: a file, standard error, or both.
// The previous sink comes back when this ends. The file is always a new one: an existing file
// or link of that name is never opened, truncated or followed. Unless Keep() is called it is
// removed when this ends, and it is removed if a signal stops the run.
class ModuleLog {
public:
    ModuleLog() = default;
    ~ModuleLog();
    ModuleLog(const ModuleLog&) = delete;
    ModuleLog& operator=(const ModuleLog&) = delete;

    // `path` empty: no file. With `freeName`, a taken path moves on to "name_1.log", "name_2.log"
    // and so on; without, a taken path is refused. False with `error` when no file can be
    // made; nothing is redirected then.
    bool Open(const std::string& path, bool freeName, bool toStandardError, std::string& error);
    // The run has started: the log stays when this ends.
    void Keep() { m_keep = true; }
    // The run's work is refused after all: the log goes when this ends, as if it never started.
    void Drop() { m_keep = false; }
    // The run has ended: the log stays even if a signal comes now.
    void Settle()
    {
        m_keep = true;
        m_removal.Release();
    }
    [[nodiscard]] const std::string& Path() const { return m_path; }

private:
    struct FileClose {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileClose> m_file;
    std::string m_path;
    bool m_redirected = false;
    bool m_keep = false;
    platform::RemoveOnSignal m_removal;
    platform::Log::Sink m_previous;
};

} // namespace zorvane::app
