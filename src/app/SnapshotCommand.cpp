/*
 * Runs the module headless to one moment, draws what its camera sees and saves that as a PNG; bad
 * options, a failed run or a failed write print a reason and give 2.
 */
#include "app/SnapshotCommand.hpp"

#include "engine/render/RenderCamera.hpp"
#include "platform/raster/PngFile.hpp"

#include <cstdio>

namespace zorvane::app {

int RunSnapshot(const SnapshotOptions& options)
{
    // Tested before the run, so a missing path or bad size fails at once.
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

} // namespace zorvane::app
