/*
 * Takes a song as a descriptor or a bare path and plays it from disk, alongside its name and
 * thumbnail. Both entry points store the path in mp3Path and then start PlayOfflineMusic, which
 * fetches that file as an audio clip over later frames and hands it to the audio source. SongBeats
 * reads the same mp3Path, so its answer follows the song last asked for, whether or not that song
 * has started playing.
 */
#include "zorvane/media/AudioController.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"
#include "engine/net/WebRequest.hpp"
#include "zorvane/media/ImageController.hpp"
#include "zorvane/media/PathList.hpp"

namespace zorvane {

using engine::Debug;

AudioController* AudioController::Instance = nullptr;

AudioController::~AudioController()
{
    // A newer controller may have taken Instance over in its Awake; destroying the older one must
    // not clear it.
    if (Instance == this) Instance = nullptr;
}

void AudioController::Awake()
{
    Instance = this;
}

void AudioController::GetAudioClipNew(const std::string& audioPath)
{
    Debug::Log("GetAudioClipNew " + audioPath);
    if (audioPath.empty()) return;
    // Parts are read by position: song path, display name, thumbnail path.
    const std::vector<std::string> parts = SplitPathList(audioPath);
    Debug::Log("parts " + std::to_string(parts.size()) + " " + (parts.size() > 1 ? parts[1] : ""));
    mp3Path = parts[0];
    Debug::Log("song " + mp3Path);
    StartRoutine(PlayOfflineMusic(), "PlayOfflineMusic");
    // A descriptor that stops short leaves the name and thumbnail it does not carry as they are.
    if (parts.size() > 1) SetSongName(parts[1]);
    if (parts.size() > 2) StartRoutine(SetSingleImage(parts[2]), "SetSingleImage");
}

// The whole text is taken as the path, with no splitting, so the shown name and thumbnail stay
// those of the earlier song.
void AudioController::GetAudioClip(const std::string& audioPath)
{
    Debug::Log("GetAudioClip " + audioPath);
    if (audioPath.empty()) return;
    mp3Path = audioPath;
    Debug::Log("song " + mp3Path);
    StartRoutine(PlayOfflineMusic(), "PlayOfflineMusic");
}

void AudioController::SetSongName(const std::string& songName)
{
    if (musicName) musicName->text = songName;
}

void AudioController::SetSongThumb(const std::string& songThumb)
{
    StartRoutine(SetSingleImage(songThumb), "SetSingleImage");
}

engine::Routine AudioController::PlayOfflineMusic()
{
    // The path goes in unchanged: an absolute path gives three slashes after the colon.
    engine::WebRequest request("File://" + mp3Path, engine::WebRequestContent::AudioClip);
    Debug::Log("download " + mp3Path);
    while (!request.IsDone()) co_await engine::NextFrame{};
    std::string error;
    engine::AudioClipPtr clip = request.GetAudioClip(error);
    if (!clip || !audioSource) {
        Debug::Log("Audio Error");
        // A failed download already names the address; a failed decode does not.
        if (!clip && error.find(mp3Path) == std::string::npos) error = "song " + mp3Path + ": " + error;
        Debug::Log(clip ? "no audio source to play the song" : error);
        co_return;
    }
    // Reached only with both a clip and a source, so a failed load leaves the previous clip in
    // place.
    audioClip = clip;
    if (clip->Length() > 0.0f) Debug::Log("Audio is not empty");
    audioSource->clip = clip;
    audioSource->Play();
}

// The returned reference points into this controller's one cached analysis; asking again after
// mp3Path has changed overwrites it.
const platform::BeatAnalysis& AudioController::SongBeats()
{
    if (m_songBeats && m_songBeatsPath == mp3Path) return *m_songBeats;
    const std::unique_ptr<platform::BeatTracker> tracker = platform::MakeBeatTracker();
    std::string error;
    m_songBeats = platform::TrackSongFile(mp3Path, *tracker, error);
    if (!m_songBeats) {
        // A failure is cached too, as an empty analysis under the same path, so a song that can't
        // be decoded is not tried again at each call.
        m_songBeats.emplace();
        m_songBeats->doubt = error;
    }
    m_songBeatsPath = mp3Path;
    return *m_songBeats;
}

// The path comes by value so the routine owns its copy: GetAudioClipNew's list of parts is gone
// once that method returns.
engine::Routine AudioController::SetSingleImage(std::string imagePath)
{
    engine::SpritePtr sprite = LoadPhotoSprite(imagePath);
    if (!sprite) co_return;
    Debug::Log("thumbnail " + imagePath);
    if (songThumbImage) songThumbImage->sprite = sprite;
    co_await engine::NextFrame{};
}

void AudioController::Reflect()
{
    engine::Registry::Define<AudioController>("AudioController")
        .Field("audioSource", &AudioController::audioSource)
        .Field("mp3Path", &AudioController::mp3Path)
        .Field("musicName", &AudioController::musicName)
        .Field("songThumbImage", &AudioController::songThumbImage)
        .Op("GetAudioClipNew", &AudioController::GetAudioClipNew)
        .Op("GetAudioClip", &AudioController::GetAudioClip)
        .Op("SetSongName", &AudioController::SetSongName)
        .Op("SetSongThumb", &AudioController::SetSongThumb);
}

} // namespace zorvane
