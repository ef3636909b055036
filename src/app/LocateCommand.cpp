/*
 * Plays a headless run up to the requested second, then looks up each path in the loaded scenes
 * and prints its screen rectangle. Failures go to standard error, and the command's options fill
 * the struct that the run reads.
 */
#include "app/LocateCommand.hpp"

#include "app/SnapshotCommand.hpp"

#include "engine/render/UiPointer.hpp"

#include <cstdio>

namespace zorvane::app {

// Returns 2 when the log or the run cannot start, before any line is printed; 1 when at least one
// path has no rectangle, though the others are still printed; otherwise 0.
int RunLocate(const LocateOptions& options)
{
    std::string error;
    ModuleLog log;
    if (!OpenRunLog(options.run, options.logPath, false, options.verbose, log, error)) {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        return 2;
    }
    const auto [run, camera] = RunToMoment(options.run, options.atSeconds, error);
    if (!run) {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        return 2;
    }
    log.Settle();
    int status = 0;
    for (const std::string& path : options.paths) {
        const engine::GameObject* object = nullptr;
        // The first scene holding the path wins; one being unloaded is passed over.
        for (const auto& scene : run->Engine().Scenes())
            if (!object && !scene->unloading) object = scene->Find(path);
        // An unknown path and an object without a rectangle both end as nullopt, so they share one
        // message.
        const auto rect =
            object ? engine::ScreenRectOf(*camera, run->ScreenWidth(), run->ScreenHeight(), *object) : std::nullopt;
        if (!rect) {
            std::fprintf(stderr, "zorvane: %s is not shown on the screen\n", path.c_str());
            status = 1;
            continue;
        }
        std::printf("%s %.0f %.0f %.0f %.0f\n", path.c_str(), rect->centre.x, rect->centre.y, rect->size.x,
                    rect->size.y);
    }
    return status;
}

LocateCommand::LocateCommand(CLI::App& app, const std::string& assetDirectory)
{
    m_options.run.assetDirectory = assetDirectory;
    m_command = app.add_subcommand("locate", "print where widgets are on the screen at a time");
    AddRunOptions(*m_command, m_options.run);
    AddSecondsOption(*m_command, "--at", m_options.atSeconds, "engine seconds")->capture_default_str();
    // Required, so parsing fails without a path.
    m_command->add_option("paths", m_options.paths, "scene object paths")->required();
    m_command->add_option("--log", m_options.logPath, "the module's log file (default: none)");
    m_command->add_flag("--verbose", m_options.verbose, "the module's log on standard error");
}

} // namespace zorvane::app
