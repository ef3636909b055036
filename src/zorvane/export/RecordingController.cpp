/*
 * Runs one video export from start to finished file. StartRecording builds the writer, then a
 * clock-driven camera input and, when a song source exists, an audio input that both feed it.
 * StopRecordingAfterTime waits out the composition, shows the splash while Update fades the song,
 * and then calls StopRecording, which disposes the inputs, pads the audio and leaves
 * FinishRecording to await the result. Success goes to the share screen and onSaved; a writer that
 * can't be made and a failed finish both end in Fail. `m_recording` guards starting and stopping,
 * and `m_fadeStart` holds a value just while a fade runs.
 */
#include "zorvane/export/RecordingController.hpp"

#include "engine/audio/AudioMixer.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"
#include "platform/host/HostBridge.hpp"
#include "platform/video/FixedRecordingClock.hpp"
#include "platform/video/RealtimeRecordingClock.hpp"
#include "zorvane/export/SavingController.hpp"
#include "zorvane/launch/DataController.hpp"
#include "zorvane/media/AudioController.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zorvane {

using engine::Debug;

RecordingController* RecordingController::Instance = nullptr;

namespace {

constexpr double kFrameRate = 30.0;
constexpr int64_t kBitRate = 2073600;
constexpr int kKeyFrameInterval = 3;
// The length of both the splash wait and the fade, so the song reaches silence as the recording
// stops.
constexpr float kSplashSeconds = 2.0f;

// Looked up afresh at each use, because the audio controller may be gone by the time a recording
// ends. Callers must handle null.
engine::AudioSource* SongSource()
{
    const AudioController* song = AudioController::Instance;
    return song && song->IsAlive() ? song->audioSource.Get() : nullptr;
}

} // namespace

RecordingController::~RecordingController()
{
    // Awake lets a newer controller take over `Instance`, so an older one being destroyed must not
    // clear it.
    if (Instance == this) Instance = nullptr;
}

void RecordingController::Awake()
{
    Instance = this;
    const platform::HostBridge* host = engine::Engine::Current().Host();
    // Without a host the file goes to the working folder and `m_encoder` stays empty.
    m_folder = host ? host->RecordingFolder() : platform::HostBridge::WorkingFolder();
    if (host) m_encoder = host->RecordingEncoder();
}

void RecordingController::StartRecording()
{
    if (m_recording) {
        Debug::Log("RecordingController: a recording is already running; this start is ignored");
        return;
    }
    engine::Engine& engine = engine::Engine::Current();
    const engine::AudioMixer& mixer = engine::AudioMixer::Of(engine);
    platform::Mp4WriterConfig config;
    config.width = videoWidth;
    config.height = videoHeight;
    config.frameRate = kFrameRate;
    config.sampleRate = mixer.SampleRate();
    config.channelCount = mixer.Channels();
    config.bitRate = kBitRate;
    config.keyFrameInterval = kKeyFrameInterval;
    config.outputFolder = m_folder;
    config.encoder = m_encoder;

    // Offline runs step a fixed clock faster than real time: the video's time line follows
    // the engine's frames there, and the wall clock on a device.
    const bool offline = engine.GetClock().IsFixed();
    platform::FixedRecordingClock* fixedClock = nullptr;
    if (offline) {
        // Rounded, not cut off: a step stored slightly too long gives 1.0 / delta just under 30,
        // which a plain cast would turn into 29.
        const int fps = static_cast<int>(std::lround(1.0 / engine.GetClock().NominalDelta()));
        // Each engine frame is one video frame there, so the video runs at the engine's rate.
        if (fps != static_cast<int>(kFrameRate)) {
            config.frameRate = fps;
            Debug::Log("RecordingController: the engine steps at " + std::to_string(fps) + " fps; so does the video");
        }
        auto clock = std::make_unique<platform::FixedRecordingClock>(platform::FrameRate{fps, 1}, config.sampleRate);
        // The camera input needs the fixed clock's own type, while `m_clock` holds it by its base
        // class. `m_clock` keeps ownership; the raw pointer stays null on a realtime run.
        fixedClock = clock.get();
        m_clock = std::move(clock);
    } else {
        m_clock = std::make_unique<platform::RealtimeRecordingClock>(platform::FrameRate{30, 1}, config.sampleRate);
    }
    std::string error;
    videoRecorder = platform::Mp4Writer::Create(config, error);
    if (!videoRecorder) {
        Fail(error);
        return;
    }
    // The inputs take the writer and the clock by dereference, so both must exist by now.
    cameraInput = std::make_unique<engine::CameraFrameInput>(
        *videoRecorder, *m_clock, std::vector<engine::Ref<engine::Camera>>{uiCamera}, fixedClock, false);
    // A composition without a song source records pictures alone. The reset drops an input left
    // from an earlier recording, so that StopRecording doesn't dispose it again.
    if (engine::AudioSource* song = SongSource())
        audioInput = std::make_unique<engine::GameAudioInput>(*videoRecorder, *m_clock, *song, false, offline);
    else audioInput.reset();
    m_recording = true;
}

// The recording runs for `time` plus the splash: with 16 it stops after about 18 seconds.
engine::Routine RecordingController::StopRecordingAfterTime(float time)
{
    co_await engine::WaitSeconds{time};
    if (!m_recording) co_return; // the writer could not be made; that was reported
    Debug::Log("imagecan");
    if (fullScreenSplash) fullScreenSplash->SetActive(true);
    StartAudioFade(kSplashSeconds);
    co_await engine::WaitSeconds{kSplashSeconds};
    Debug::Log("imagecanafter");
    StopRecording();
}

void RecordingController::StopRecording()
{
    if (!m_recording || !videoRecorder) return;
    // Cleared first, so a second call returns at the guard above and the writer is asked to finish
    // once.
    m_recording = false;
    // The inputs go first, so nothing is committed after the finish request.
    if (audioInput) audioInput->Dispose();
    if (cameraInput) cameraInput->Dispose();
    PadAudioToVideoEnd();
    // The volume comes back after the audio input is disposed, so the jump to full loudness is not
    // recorded.
    EndAudioFade();
    StartRoutine(FinishRecording(videoRecorder->Finish()), "FinishRecording");
}

engine::Routine RecordingController::FinishRecording(platform::FinishResult result)
{
    co_await result;
    if (!result.Succeeded()) {
        Fail(result.Error());
        co_return;
    }
    const std::string path = result.Path();
    // The save flag drops before the hand-off, so the save no longer counts as under way when the
    // share screen opens.
    if (SavingController::Instance) SavingController::Instance->saveStart = false;
    Debug::Log("Saved recording to: " + path);
    if (DataController::Instance) DataController::Instance->OpenShareActivity(path);
    onSaved.Invoke(path);
}

void RecordingController::PadAudioToVideoEnd()
{
    // Silence to the end of the picture, so the file always has both streams to its end and
    // players show every frame even where the song stopped early.
    const int64_t videoEnd = m_clock->Now().sampleIndex;
    // The buffer below holds one silent sample for each channel, which makes a single audio frame.
    const int channels = videoRecorder->Config().channelCount;
    // Sample indices count from 0, so the last one is videoEnd - 1: a clock at 480000 puts the
    // silent frame at 479999. At 0 there is no picture to pad to and the index would be negative.
    if (videoEnd > 0)
        (void)videoRecorder->AddAudioSamples(std::vector<float>(static_cast<size_t>(channels), 0.0f), videoEnd - 1);
}

void RecordingController::StartAudioFade(float seconds)
{
    engine::AudioSource* song = SongSource();
    if (!song) return;
    // Taken before Update starts scaling, since each step multiplies this original volume and
    // EndAudioFade restores it.
    m_songVolume = song->volume;
    m_fadeSeconds = seconds;
    m_fadeStart = engine::Time::TimeSinceStartPrecise();
}

void RecordingController::EndAudioFade()
{
    // Does nothing when no fade runs, so StopRecording and Fail can both call it; otherwise a
    // never-captured `m_songVolume` would overwrite the song's volume.
    if (!m_fadeStart) return;
    m_fadeStart.reset();
    if (engine::AudioSource* song = SongSource()) song->volume = m_songVolume;
}

void RecordingController::Update()
{
    if (!m_fadeStart) return;
    engine::AudioSource* song = SongSource();
    if (!song) return;
    // Set in this frame's hooks, heard from the next frame's samples: the last frame of the
    // splash plays at the lowest step above silence.
    const double elapsed = engine::Time::TimeSinceStartPrecise() + engine::Time::DeltaTime() - *m_fadeStart;
    // With a 2 s fade, 1.0 s gone and a frame of 1/30 s, `elapsed` is 1.033 and `left` is 0.483,
    // so a song at 0.8 plays at about 0.387. The clamp holds the volume at 0 if a frame runs past
    // the end.
    const float left = std::clamp(1.0f - static_cast<float>(elapsed / m_fadeSeconds), 0.0f, 1.0f);
    song->volume = m_songVolume * left;
}

// Reached from StartRecording before new inputs exist, or from FinishRecording after StopRecording
// has disposed them. The inputs must therefore accept a repeated Dispose. Listeners are called
// last, when `m_recording` is already false and the song's volume is back.
void RecordingController::Fail(const std::string& reason)
{
    Debug::Log("RecordingController: the video could not be saved: " + reason);
    m_recording = false;
    if (cameraInput) cameraInput->Dispose();
    if (audioInput) audioInput->Dispose();
    EndAudioFade();
    if (SavingController::Instance) SavingController::Instance->SaveFailed();
    onSaveFailed.Invoke(reason);
}

void RecordingController::Reflect()
{
    engine::Registry::Define<RecordingController>("RecordingController")
        .Field("videoWidth", &RecordingController::videoWidth)
        .Field("videoHeight", &RecordingController::videoHeight)
        .Field("camera", &RecordingController::camera)
        .Field("uiCamera", &RecordingController::uiCamera)
        .Field("microphoneSource", &RecordingController::microphoneSource)
        .Field("isRecordingStarted", &RecordingController::isRecordingStarted)
        .Field("fullScreenSplash", &RecordingController::fullScreenSplash)
        .Op("StartRecording", &RecordingController::StartRecording)
        .Op("StopRecording", &RecordingController::StopRecording);
}

} // namespace zorvane
