/*
 * Writes a single camera picture from a headless run as a PNG. SnapshotCommand binds the command
 * line to the options; RunSnapshot checks them, opens the log through OpenRunLog, runs the module
 * to the requested time, then renders and saves. Each failure prints a line on standard error and
 * returns 2.
 */
#include "app/SnapshotCommand.hpp"

#include "app/Limits.hpp"
#include "app/Session.hpp"
#include "engine/render/RenderCamera.hpp"
#include "platform/raster/PngFile.hpp"
#include "zorvane/launch/LaunchFile.hpp"

#include <cctype>
#include <cstdio>
#include <filesystem>

namespace zorvane::app {

bool OpenRunLog(const HeadlessOptions& run, const std::string& logPath, bool freeName, bool verbose, ModuleLog& log,
                std::string& error)
{
    // Both files are read only to check them and the results are dropped. The log is opened last,
    // so a bad file ends the call before that.
    if (!LaunchFile::Read(run.launchPath, error) || (!run.sessionPath.empty() && !ReadSession(run.sessionPath, error)))
        return false;
    return log.Open(logPath, freeName, verbose, error);
}

int RunSnapshot(const SnapshotOptions& options)
{
    // Repeats limits the command line also sets, for callers that fill the options themselves.
    if (options.outputPath.empty() || options.width <= 0 || options.height <= 0 || options.atSeconds < 0) {
        std::fprintf(stderr, "zorvane: snapshot needs -o FILE.png, a positive size and --at >= 0\n");
        return 2;
    }
    std::string extension = std::filesystem::path(options.outputPath).extension().string();
    // Makes "shot.PNG" acceptable. The cast to unsigned char is needed because tolower is
    // undefined for negative values.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension != ".png") {
        std::fprintf(stderr, "zorvane: -o %s: a snapshot is a PNG picture, so -o names a file ending in .png\n",
                     options.outputPath.c_str());
        return 2;
    }
    std::string error;
    ModuleLog log;
    // "out/shot.png" gives "out/shot.log". Only such a derived name may move on to a free one; a
    // name given by the user is used as it stands.
    const std::string logPath = options.logPath.empty()
                                    ? std::filesystem::path(options.outputPath).replace_extension(".log").string()
                                    : options.logPath;
    if (!OpenRunLog(options.run, logPath, options.logPath.empty(), options.verbose, log, error)) {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        return 2;
    }
    // Without a picture, the log made beside it goes too (ModuleLog removes it unless kept); the
    // error says what went wrong.
    if (!options.logPath.empty()) log.Keep();
    // Captures `error` by reference, so it prints the text set by whichever step failed last.
    const auto fail = [&] {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        return 2;
    };
    const auto [run, camera] = RunToMoment(options.run, options.atSeconds, error);
    if (!run) return fail();
    const platform::RgbaImage frame = engine::RenderCamera(run->Engine(), *camera, options.width, options.height);
    if (!platform::WritePng(frame, options.outputPath, error)) return fail();
    // Reached only once the picture is written; the failing paths return before it.
    log.Settle();
    return 0;
}

SnapshotCommand::SnapshotCommand(CLI::App& app, const std::string& assetDirectory)
{
    m_options.run.assetDirectory = assetDirectory;
    m_command = app.add_subcommand("snapshot", "write the frame the camera sees at a time (PNG)");
    AddRunOptions(*m_command, m_options.run);
    // Required, so the default of 0.0 never applies from the command line.
    AddSecondsOption(*m_command, "--at", m_options.atSeconds, "engine seconds")->required();
    m_command->add_option("-o", m_options.outputPath, "output PNG")->required();
    m_command->add_option("--width", m_options.width, "frame width in pixels")
        ->capture_default_str()
        ->check(WholeRange(1, kMaxSnapshotSide));
    m_command->add_option("--height", m_options.height, "frame height in pixels")
        ->capture_default_str()
        ->check(WholeRange(1, kMaxSnapshotSide));

    m_command->add_option("--log", m_options.logPath, "the module's log file (default: beside the picture)");
    m_command->add_flag("--verbose", m_options.verbose, "the module's log on standard error too");
}

} // namespace zorvane::app
