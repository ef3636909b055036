#pragma once

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Routine.hpp"
#include "engine/recording/CameraFrameInput.hpp"
#include "engine/recording/GameAudioInput.hpp"
#include "engine/ui/Widgets.hpp"
#include "platform/video/FinishResult.hpp"
#include "platform/video/Mp4Writer.hpp"
#include "platform/video/RecordingClock.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zorvane {

// Records what `uiCamera` sees and what the song's source plays into one MP4, shows the end
// splash for the last two seconds and hands the finished file to the host's share screen.
class RecordingController : public engine::Behaviour {
public:
    static RecordingController* Instance;

    int32_t videoWidth = 720;
    int32_t videoHeight = 1280;
    engine::Ref<engine::GameObject> camera; // the scene's; not used by the recording
    engine::Ref<engine::Camera> uiCamera;
    std::unique_ptr<platform::Mp4Writer> videoRecorder;
    std::unique_ptr<engine::CameraFrameInput> cameraInput;
    std::unique_ptr<engine::GameAudioInput> audioInput;
    engine::Ref<engine::AudioSource> microphoneSource; // the scene's; not used
    bool isRecordingStarted = false;
    engine::Ref<engine::GameObject> fullScreenSplash;

    // Raised on the frame loop once a save has ended: with the finished file's path after the
    // share hand-off, or with the reason it failed (nothing is left under the final name).
    engine::Event<std::string> onSaved;
    engine::Event<std::string> onSaveFailed;

    ~RecordingController() override;
    void Awake() override;
    void Update() override;

    void StartRecording();
    engine::Routine StopRecordingAfterTime(float time);
    void StopRecording();
    [[nodiscard]] bool IsRecording() const { return m_recording; }

    static void Reflect();

private:
    engine::Routine FinishRecording(platform::FinishResult result);
    void PadAudioToVideoEnd();
    void StartAudioFade(float seconds);
    void EndAudioFade();
    void Fail(const std::string& reason);

    std::unique_ptr<platform::RecordingClock> m_clock;
    std::string m_folder;  // chosen once, when the controller is made
    std::string m_encoder; // the host's choice; empty: the build's default
    bool m_recording = false;
    // The song fades out over the end splash; its volume comes back once the recording ends.
    std::optional<double> m_fadeStart;
    float m_fadeSeconds = 0.0f;
    float m_songVolume = 1.0f;
};

} // namespace zorvane
