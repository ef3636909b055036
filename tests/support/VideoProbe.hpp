#pragma once

#include "platform/raster/RgbaImage.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::testing {

// What FFmpeg's own libraries read back from a recorded file.
struct VideoFileInfo {
    std::string videoCodec; // FFmpeg's names: "h264", "High", "yuv420p", "aac", "LC"
    std::string videoProfile;
    std::string pixelFormat;
    int width = 0;
    int height = 0;
    double frameRate = 0.0;    // the stream's average
    double videoSeconds = 0.0; // the video stream's duration
    std::string audioCodec;
    std::string audioProfile;
    int sampleRate = 0;
    int channels = 0;
    bool indexBeforeData = false; // the top-level moov box comes before mdat
};

// No value, and the reason, when the file does not open or lacks a stream.
[[nodiscard]] std::optional<VideoFileInfo> ProbeVideoFile(const std::string& path, std::string& error);

struct DecodedFrame {
    int64_t frameIndex = 0; // presentation time x frame rate, rounded
    platform::RgbaImage image;
};

// Every picture of the video stream in presentation order, converted to RGBA with the colour
// matrix and range the stream is tagged with, the first `maxFrames` of them. Empty when the file
// does not decode.
[[nodiscard]] std::vector<DecodedFrame> DecodeVideoFrames(const std::string& path, double frameRate,
                                                          size_t maxFrames = SIZE_MAX);

// The mean absolute per-pixel, per-channel (RGB) difference of two images of one size.
[[nodiscard]] double MeanPixelDifference(const platform::RgbaImage& a, const platform::RgbaImage& b);

} // namespace zorvane::testing
