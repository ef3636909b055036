#include "app/SnapshotCommand.hpp"

#include "engine/render/RenderCamera.hpp"
#include "platform/raster/PngFile.hpp"

#include <cctype>
#include <cstdio>
#include <filesystem>

namespace zorvane::app {

int RunSnapshot(const SnapshotOptions& options)
{
    if (options.outputPath.empty() || options.width <= 0 || options.height <= 0 || options.atSeconds < 0) {
        std::fprintf(stderr, "zorvane: snapshot needs -o FILE.png, a positive size and --at >= 0\n");
        return 2;
    }
    std::string extension = std::filesystem::path(options.outputPath).extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension != ".png") {
        std::fprintf(stderr, "zorvane: -o %s: a snapshot is a PNG picture, so -o names a file ending in .png\n",
                     options.outputPath.c_str());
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
