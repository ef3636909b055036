#pragma once

#include <cstdint>
#include <string>

namespace zorvane::platform {

// What a recording is made of. The recorder passes bit rate and key-frame interval unchanged.
struct Mp4WriterConfig {
    int width = 720; // pixels; even, as yuv420p halves both sides
    int height = 1280;
    double frameRate = 30.0;
    int sampleRate = 44100;    // of the samples given, and of the file's AAC
    int channelCount = 2;      // interleaved in the samples given
    int64_t bitRate = 2073600; // of the video, bits per second (the encoder's average)
    int keyFrameInterval = 3;  // seconds between key frames: gop = interval x frame rate
    int64_t audioBitRate = 128000;
    std::string encoder;             // a VideoEncoderNames() name; empty: the build's default
    std::string preset = "veryfast"; // x264's speed preset
    std::string outputFolder;        // must exist and be writable
    std::string fileName;            // empty: RecordingFileName(".mp4", time of creation)
    int videoQueueFrames = 8;        // frames waiting for the encoder; more block AddVideoFrame
};

} // namespace zorvane::platform
