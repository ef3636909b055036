#pragma once

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/ui/Widgets.hpp"
#include "platform/audio/BeatTracker.hpp"

#include <optional>
#include <string>

namespace zorvane {

// Plays the song of a song descriptor on the song audio source and shows its name and
// thumbnail.
class AudioController : public engine::Behaviour {
public:
    static AudioController* Instance;

    engine::Ref<engine::AudioSource> audioSource;
    std::string mp3Path;
    engine::Ref<engine::RichText> musicName;
    engine::Ref<engine::Image> songThumbImage;

    ~AudioController() override;
    void Awake() override;

    void GetAudioClipNew(const std::string& audioPath);
    void GetAudioClip(const std::string& audioPath);
    void SetSongName(const std::string& songName);
    void SetSongThumb(const std::string& songThumb);
    // The whole song's beats, tracked at the first ask for each song file; a song that does not
    // decode gives no beats, the reason as the doubt.
    const platform::BeatAnalysis& SongBeats();

    static void Reflect();

private:
    engine::Routine PlayOfflineMusic();
    engine::Routine SetSingleImage(std::string imagePath);

    engine::AudioClipPtr audioClip;
    std::optional<platform::BeatAnalysis> m_songBeats;
    std::string m_songBeatsPath;
};

} // namespace zorvane
