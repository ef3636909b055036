/*
 * Carries frames and samples from the caller's threads through two bounded queues to three
 * workers, and ends in one settled result. Images pass through ConvertVideo into the video stage,
 * which EncodeVideo drains; samples go to EncodeAudio. Closing the queues ends the workers' loops,
 * after which the encoding thread waits for the audio latch and completes or discards the file.
 * Failure and abandonment take the same route, but set a flag first, so that woken workers drop
 * what is left instead of encoding it.
 */
#include "platform/video/Mp4Writer.hpp"

#include "platform/log/Log.hpp"
#include "platform/video/AacEncoder.hpp"
#include "platform/video/FrameRate.hpp"
#include "platform/video/Mp4Muxer.hpp"
#include "platform/video/RecordingFile.hpp"
#include "platform/video/VideoEncoders.hpp"
#include "platform/video/VideoStage.hpp"

namespace zorvane::platform {
namespace {

// About six seconds of one-frame buffers: the audio thread never waits in normal use.
constexpr size_t kAudioQueueBuffers = 256;

// Returns the first problem found, or an empty string for a usable config. A 721x1280 video is
// refused for its odd width. The checks also protect later code: the channel count is a divisor in
// AddAudioSamples, and the queue length is cast to size_t.
std::string ConfigProblem(const Mp4WriterConfig& c)
{
    if (c.width <= 0 || c.height <= 0 || c.width % 2 || c.height % 2)
        return "size " + std::to_string(c.width) + "x" + std::to_string(c.height) + " is not positive and even";
    if (!ToFrameRate(c.frameRate)) return "frame rate " + std::to_string(c.frameRate) + " is not usable";
    if (c.sampleRate <= 0 || c.channelCount <= 0 || c.channelCount > 8)
        return std::to_string(c.sampleRate) + " Hz with " + std::to_string(c.channelCount) + " channels is not usable";
    if (c.bitRate <= 0 || c.audioBitRate <= 0 || c.keyFrameInterval <= 0 || c.videoQueueFrames <= 0)
        return "bit rates, key-frame interval and queue length must be positive";
    return {};
}

} // namespace

std::unique_ptr<Mp4Writer> Mp4Writer::Create(const Mp4WriterConfig& config, std::string& error)
{
    error.clear();
    std::unique_ptr<VideoEncoder> encoder;
    // The encoder is made only for a config that passed, so a null encoder below stands for either
    // failure.
    if (const std::string problem = ConfigProblem(config); !problem.empty()) error = "Mp4Writer: " + problem;
    else encoder = MakeVideoEncoder(config.encoder, error);
    if (!encoder) {
        Log::Write(error);
        return nullptr;
    }
    return Create(config, std::move(encoder), error);
}

// Checks the config again because callers can enter here directly. An error found before Claim
// leaves the disk untouched.
std::unique_ptr<Mp4Writer> Mp4Writer::Create(const Mp4WriterConfig& config, std::unique_ptr<VideoEncoder> encoder,
                                             std::string& error)
{
    error.clear();
    if (const std::string problem = ConfigProblem(config); !problem.empty()) error = "Mp4Writer: " + problem;
    else if (!encoder) error = "Mp4Writer: no video encoder";
    std::optional<RecordingFile> file;
    if (error.empty())
        file = RecordingFile::Claim(config.outputFolder, config.fileName, std::chrono::system_clock::now(), error);
    if (!file) {
        Log::Write(error);
        return nullptr;
    }
    // The muxer owns the claimed file from here on, so returning early below discards the
    // temporary file through its destructor.
    auto muxer = std::make_unique<Mp4Muxer>(std::move(*file));
    auto video = std::make_unique<VideoStage>(std::move(encoder));
    auto audio = std::make_unique<AacEncoder>();
    // As in FFmpeg's mux.c: container, encoders (their headers go into the container's), file.
    const bool ready = error.empty() && muxer->Init(error) && video->Open(config, *muxer, error) &&
                       audio->Open(config, *muxer, error) && muxer->Open(error);
    if (!ready) {
        Log::Write(error);
        return nullptr;
    }
    return std::make_unique<Mp4Writer>(Key{}, config, std::move(muxer), std::move(video), std::move(audio));
}

// Public so that make_unique can reach it, while the private Key keeps construction inside Create.
// Members initialise in declaration order, so the threads, declared last, find the queues, flags
// and latch ready.
Mp4Writer::Mp4Writer(Key, const Mp4WriterConfig& config, std::unique_ptr<Mp4Muxer> muxer,
                     std::unique_ptr<VideoStage> video, std::unique_ptr<AacEncoder> audio)
    : m_config(config),
      m_muxer(std::move(muxer)),
      m_video(std::move(video)),
      m_audio(std::move(audio)),
      m_videoQueue(static_cast<size_t>(config.videoQueueFrames)),
      m_audioQueue(kAudioQueueBuffers),
      m_audioThread([this] { EncodeAudio(); }),
      m_convertThread([this] { ConvertVideo(); }),
      m_videoThread([this] { EncodeVideo(); })
{}

Mp4Writer::~Mp4Writer()
{
    // The exchange tells whether Finish came first. If not, the abandoned flag must be up before
    // StopAll wakes the workers, or they could go on as in a normal finish.
    if (!m_finishing.exchange(true)) {
        m_abandoned = true;
        StopAll();
    }
    // The workers use this object's members, so all three must end before any member is destroyed.
    m_videoThread.join();
    m_convertThread.join();
    m_audioThread.join();
}

bool Mp4Writer::AddVideoFrame(RgbaImage frame, int64_t frameIndex, PixelAlpha alpha)
{
    if (m_finishing.load() || Stopping() || frameIndex <= m_lastFrameIndex) return false;
    const size_t bytes = static_cast<size_t>(m_config.width) * m_config.height * 4;
    // A frame of the wrong size is refused before its index is recorded, so a correct one may
    // still use that index.
    if (frame.width != m_config.width || frame.height != m_config.height || frame.pixels.size() != bytes) {
        Log::Write("Mp4Writer: frame is " + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
                   ", the video " + std::to_string(m_config.width) + "x" + std::to_string(m_config.height));
        return false;
    }
    m_lastFrameIndex = frameIndex;
    return QueueForConversion(VideoItem{std::move(frame), std::nullopt, frameIndex, alpha});
}

bool Mp4Writer::QueueForConversion(VideoItem item)
{
    // Counted before the push, so the converting thread's decrement cannot come first and take the
    // count below zero.
    m_convertPending.fetch_add(1);
    if (m_videoQueue.Push(std::move(item))) return true;
    m_convertPending.fetch_sub(1);
    return false;
}

std::optional<VideoPicture> Mp4Writer::TakeVideoPicture()
{
    if (m_finishing.load() || Stopping()) return std::nullopt;
    std::string error;
    std::optional<VideoPicture> picture = m_video->TakePicture(error);
    // No picture and no error text just means none is available; only a text fails the recording.
    if (!error.empty()) Fail(error);
    return picture;
}

bool Mp4Writer::AddVideoPicture(VideoPicture picture, int64_t frameIndex)
{
    if (m_finishing.load() || Stopping() || frameIndex <= m_lastFrameIndex) return false;
    m_lastFrameIndex = frameIndex;
    // Every frame queued before it has reached the encoder's queue, so the order holds.
    if (m_convertPending.load() == 0) return m_video->Submit(std::move(picture), frameIndex);
    // With a picture set, ConvertVideo reads neither the empty image nor the alpha given here. If
    // image 4 is still being converted, picture 5 waits behind it in this queue.
    return QueueForConversion(VideoItem{{}, std::move(picture), frameIndex, PixelAlpha::Premultiplied});
}

bool Mp4Writer::AddAudioSamples(std::span<const float> interleaved, int64_t firstSampleIndex)
{
    // With two channels, 1025 floats are refused as a partial frame.
    if (m_finishing.load() || Stopping() || interleaved.size() % static_cast<size_t>(m_config.channelCount))
        return false;
    return m_audioQueue.Push(AudioItem{{interleaved.begin(), interleaved.end()}, firstSampleIndex});
}

FinishResult Mp4Writer::Finish()
{
    if (!m_finishing.exchange(true)) {
        m_videoQueue.Close();
        m_audioQueue.Close();
    }
    return m_result;
}

void Mp4Writer::ConvertVideo()
{
    std::string error;
    while (std::optional<VideoItem> item = m_videoQueue.Pop()) {
        if (Stopping()) break;
        if (item->picture) {
            // A refused picture ends the loop without an error of its own, as does a Convert that
            // fails with no text.
            if (!m_video->Submit(std::move(*item->picture), item->frameIndex)) break;
        } else if (!m_video->Convert(item->frame, item->alpha, item->frameIndex, error)) {
            if (!error.empty()) Fail(error);
            break;
        }
        // Lowered only after the hand-over; any earlier, AddVideoPicture could see zero and submit
        // a later picture ahead of this one.
        m_convertPending.fetch_sub(1);
    }
    // Reached from every exit of the loop, to tell the stage that no more frames will come.
    m_video->EndInput();
}

void Mp4Writer::EncodeVideo()
{
    std::string error;
    if (!m_video->EncodeAll(error)) Fail(error);
    // The trailer may be written only after both streams are flushed. After a video failure, Fail
    // has closed the audio queue, which lets the audio thread get to the latch.
    m_audioDone.wait();
    Settle();
}

void Mp4Writer::EncodeAudio()
{
    std::string error;
    while (std::optional<AudioItem> item = m_audioQueue.Pop()) {
        if (Stopping()) break;
        if (!m_audio->Add(item->samples, item->firstSampleIndex, error)) {
            Fail(error);
            break;
        }
    }
    // A failed Add has already set the failed flag, so the encoder is not flushed after an error.
    if (!Stopping() && !m_audio->Flush(error)) Fail(error);
    // Must run on every path, since EncodeVideo waits for it without a time limit.
    m_audioDone.count_down();
}

// Runs on the encoding thread once both encoders are done.
void Mp4Writer::Settle()
{
    std::string error;
    // Abandonment is tested first, so a recording cut short is never completed as if it were
    // whole.
    if (m_abandoned) error = "Mp4Writer: destroyed before finishing";
    else if (m_failed) error = m_error;
    else if (!m_muxer->Complete(error)) Fail(error);
    if (!error.empty()) {
        // Discarded before the result is settled, so whoever waits on it does not find the file
        // still being removed.
        m_muxer->Discard();
        m_result.Settle({}, error);
        return;
    }
    m_result.Settle(m_muxer->FinalPath(), {});
}

void Mp4Writer::Fail(const std::string& error)
{
    // Workers and the caller's thread may fail at once; the first error is kept and logged. The
    // text is stored before the flag is raised, so Settle can read it once it sees m_failed.
    std::call_once(m_failOnce, [&] {
        m_error = error;
        Log::Write(error);
        m_failed = true;
    });
    StopAll();
}

void Mp4Writer::StopAll()
{
    // A thread may be blocked on either queue or inside the stage, so all three are released.
    // Callers set m_failed or m_abandoned beforehand.
    m_videoQueue.Close();
    m_audioQueue.Close();
    m_video->Abort();
}

} // namespace zorvane::platform
