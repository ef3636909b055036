#pragma once

#include "platform/raster/RgbaImage.hpp"
#include "platform/video/FinishResult.hpp"
#include "platform/video/Mp4WriterConfig.hpp"
#include "platform/video/RgbaToYuv420.hpp"
#include "platform/video/VideoEncoder.hpp"
#include "platform/video/VideoPicture.hpp"
#include "platform/video/WorkQueue.hpp"

#include <atomic>
#include <cstdint>
#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace zorvane::platform {

class AacEncoder;
class VideoStage;
class Mp4Muxer;

// Writes one MP4 (H.264 from the config's encoder, AAC-LC, index at the front) from frames and
// float samples stamped by a RecordingClock. Frames come as the encoder's pictures, converted by
// the caller as it draws, or as RGBA images; behind a queue of config.videoQueueFrames of them
// one thread converts the images to YUV and another feeds the encoder; audio encodes on a third, so no
// stage waits for another and the caller only queues. The file is written under the temporary
// name of a RecordingFile and published under a free final name once complete: a failure, or
// destroying the writer before Finish, leaves neither. One thread gives the frames, one (maybe another) the
// samples; both stop before the writer is destroyed.
class Mp4Writer {
    struct Key {
        explicit Key() = default;
    };

public:
    // No writer, and the reason (also logged), when the config is unusable or the output
    // folder is missing or not writable.
    [[nodiscard]] static std::unique_ptr<Mp4Writer> Create(const Mp4WriterConfig& config, std::string& error);
    // With an encoder made by the caller (config.encoder is not looked at).
    [[nodiscard]] static std::unique_ptr<Mp4Writer> Create(const Mp4WriterConfig& config,
                                                           std::unique_ptr<VideoEncoder> encoder, std::string& error);

    Mp4Writer(Key, const Mp4WriterConfig& config, std::unique_ptr<Mp4Muxer> muxer, std::unique_ptr<VideoStage> video,
              std::unique_ptr<AacEncoder> audio);
    // Before Finish: abandons the recording and removes the temporary file. After it: waits
    // until the file is complete.
    ~Mp4Writer();
    Mp4Writer(const Mp4Writer&) = delete;
    Mp4Writer& operator=(const Mp4Writer&) = delete;

    // Queues one frame of the configured size to be shown from frameIndex on. Blocks while the
    // queue is full, so an offline run renders no further ahead than the encoder allows. False
    // when the frame is not taken: wrong size, an index not after the last one taken (two
    // real-time engine frames in one video frame), after Finish, or after a failure.
    [[nodiscard]] bool AddVideoFrame(RgbaImage frame, int64_t frameIndex, PixelAlpha alpha = PixelAlpha::Straight);
    // Copies interleaved samples whose first one is at firstSampleIndex on the time line; a gap
    // is filled with silence, samples already written are dropped. Blocks only if the audio
    // encoder falls far behind. False after Finish, after a failure, or for a partial frame.
    [[nodiscard]] bool AddAudioSamples(std::span<const float> interleaved, int64_t firstSampleIndex);
    // An encoder's picture to convert a frame into while it is drawn, then queued with
    // AddVideoPicture as AddVideoFrame queues a frame (same rules, same order). Waits for a free
    // picture; none after Finish or a failure.
    [[nodiscard]] std::optional<VideoPicture> TakeVideoPicture();
    [[nodiscard]] bool AddVideoPicture(VideoPicture picture, int64_t frameIndex);

    // Takes no more input and completes the file on the worker threads. Returns at once; the
    // result holds the final path, or the error. Calling it again returns the same result.
    FinishResult Finish();
    [[nodiscard]] bool Failed() const { return m_failed.load(); }
    [[nodiscard]] const Mp4WriterConfig& Config() const { return m_config; }

private:
    struct VideoItem {
        RgbaImage frame;
        std::optional<VideoPicture> picture; // converted already: passed on as it is
        int64_t frameIndex = 0;
        PixelAlpha alpha = PixelAlpha::Straight;
    };
    struct AudioItem {
        std::vector<float> samples;
        int64_t firstSampleIndex = 0;
    };

    [[nodiscard]] bool QueueForConversion(VideoItem item);
    void ConvertVideo();
    void EncodeVideo();
    void EncodeAudio();
    void Settle();
    void Fail(const std::string& error);
    void StopAll(); // wakes every stage
    [[nodiscard]] bool Stopping() const { return m_abandoned.load() || m_failed.load(); }

    const Mp4WriterConfig m_config;
    std::unique_ptr<Mp4Muxer> m_muxer;
    std::unique_ptr<VideoStage> m_video;
    std::unique_ptr<AacEncoder> m_audio;
    WorkQueue<VideoItem> m_videoQueue;
    // Items in m_videoQueue or being converted: none, and a picture goes straight to the
    // encoder's queue without waking the converting thread.
    std::atomic<int64_t> m_convertPending{0};
    WorkQueue<AudioItem> m_audioQueue;
    FinishResult m_result;
    int64_t m_lastFrameIndex = INT64_MIN; // of the caller's thread
    std::atomic<bool> m_finishing{false};
    std::atomic<bool> m_abandoned{false};
    std::atomic<bool> m_failed{false};
    std::once_flag m_failOnce;
    std::string m_error; // written once, under m_failOnce
    std::latch m_audioDone{1};
    std::thread m_audioThread; // last: they start once everything above exists
    std::thread m_convertThread;
    std::thread m_videoThread;
};

} // namespace zorvane::platform
