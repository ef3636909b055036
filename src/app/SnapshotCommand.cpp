#include "app/SnapshotCommand.hpp"

#include "app/Limits.hpp"

#include "engine/render/RenderCamera.hpp"
#include "platform/raster/PngFile.hpp"

#include <cstdio>

namespace zorvane::app {

int RunSnapshot(const SnapshotOptions& options)
{
    if (options.outputPath.empty() || options.width <= 0 || options.height <= 0 || options.atSeconds < 0) {
        std::fprintf(stderr, "zorvane: snapshot needs -o FILE.png, a positive size and --at >= 0\n");
        return 2;
    }
    std::string error;
    const auto [run, camera] = RunToMoment(options.run, options.atSeconds, error);
    if (!run) {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        return 2;
    }
    const platform::RgbaImage frame = engine::RenderCamera(run->Engine(), *camera, options.width, options.height);
    if (!platform::WritePng(frame, options.outputPath, error)) {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        return 2;
    }
    return 0;
}

SnapshotCommand::SnapshotCommand(CLI::App& app, const std::string& assetDirectory)
{
    m_options.run.assetDirectory = assetDirectory;
    m_command = app.add_subcommand("snapshot", "write the frame the camera sees at a time (PNG)");
    AddRunOptions(*m_command, m_options.run);
    AddSecondsOption(*m_command, "--at", m_options.atSeconds, "engine seconds")->required();
    m_command->add_option("-o", m_options.outputPath, "output PNG")->required();
    m_command->add_option("--width", m_options.width, "frame width in pixels")
        ->capture_default_str()
        ->check(CLI::Range(1, kMaxSnapshotSide));
    m_command->add_option("--height", m_options.height, "frame height in pixels")
        ->capture_default_str()
        ->check(CLI::Range(1, kMaxSnapshotSide));
}

} // namespace zorvane::app
