/*
 * Feeds the main camera's frames and the song's sound to an MP4 writer until a set number of
 * frames is committed. Start builds the writer and clock first, because the camera and audio
 * inputs refer to both. The caller then reports each engine frame through AfterFrame, which stops
 * the recording at the target or on a writer failure. Stopping disposes the inputs, extends the
 * sound to the picture's end and asks the writer to finish.
 */
#include "app/HeadlessRecorder.hpp"

#include "engine/audio/AudioMixer.hpp"
#include "engine/render/RenderCamera.hpp"
#include "zorvane/media/AudioController.hpp"

#include <cmath>

namespace zorvane::app {

std::unique_ptr<HeadlessRecorder> HeadlessRecorder::Start(engine::Engine& engine, const std::string& folder,
                                                          int64_t frames, std::string& error)
{
    const engine::Camera* camera = engine::FindMainCamera(engine);
    if (!camera) {
        error = "the scene has no active camera to record";
        return nullptr;
    }
    const engine::AudioMixer& mixer = engine::AudioMixer::Of(engine);
    // Rounded before the cast, since 1 / (1/30) may land just below 30 and would be cut to 29.
    const int fps = static_cast<int>(std::lround(1.0 / engine.GetClock().NominalDelta()));
    platform::Mp4WriterConfig config;
    config.frameRate = fps;
    config.sampleRate = mixer.SampleRate();
    config.channelCount = mixer.Channels();
    config.outputFolder = folder;
    auto recorder = std::unique_ptr<HeadlessRecorder>(new HeadlessRecorder()); // private constructor
    recorder->m_frames = frames;
    recorder->m_writer = platform::Mp4Writer::Create(config, error);
    if (!recorder->m_writer) return nullptr;
    recorder->m_clock = std::make_unique<platform::FixedRecordingClock>(platform::FrameRate{fps, 1}, config.sampleRate);
    recorder->m_camera = std::make_unique<engine::CameraFrameInput>(
        *recorder->m_writer, *recorder->m_clock,
        std::vector<engine::Ref<engine::Camera>>{engine::Ref<engine::Camera>(const_cast<engine::Camera*>(camera))},
        recorder->m_clock.get());
    // With no song source m_audio stays null, and the silence added in Stop is then the file's
    // only sound.
    const AudioController* song = AudioController::Instance;
    if (song && song->audioSource)
        recorder->m_audio = std::make_unique<engine::GameAudioInput>(*recorder->m_writer, *recorder->m_clock,
                                                                     *song->audioSource, false, true);
    return recorder;
}

HeadlessRecorder::~HeadlessRecorder()
{
    // Covers a recorder dropped early. It does nothing after an earlier stop, or when Start gave
    // up before a writer existed.
    Stop();
}

bool HeadlessRecorder::AfterFrame()
{
    // A writer failure also ends the recording, so true does not by itself mean success; Result()
    // holds the outcome.
    if (!m_stopped && (m_camera->CommittedFrames() >= m_frames || m_writer->Failed())) Stop();
    return m_stopped;
}

void HeadlessRecorder::Stop()
{
    // The flag is set before any work, so the later call from the destructor cannot finish the
    // file twice.
    if (m_stopped || !m_writer) return;
    m_stopped = true;
    // The inputs go first, so nothing is committed after the finish request.
    if (m_audio) m_audio->Dispose();
    if (m_camera) m_camera->Dispose();
    // Sound to the end of the picture, silent where the song did not play, so the file always
    // has both streams and players show every frame.
    const platform::Mp4WriterConfig& config = m_writer->Config();
    // The picture's length in audio sample frames: 90 frames at 30 fps and 48000 Hz give 144000.
    // One silent sample for each channel is then placed at 143999, the last position. With no
    // frames committed this is 0 and is skipped, as the position would be -1.
    const auto videoEnd =
        static_cast<int64_t>(static_cast<double>(m_camera->CommittedFrames()) * config.sampleRate / config.frameRate);
    if (videoEnd > 0)
        (void)m_writer->AddAudioSamples(std::vector<float>(static_cast<size_t>(config.channelCount), 0.0f),
                                        videoEnd - 1);
    m_result = m_writer->Finish();
}

} // namespace zorvane::app
