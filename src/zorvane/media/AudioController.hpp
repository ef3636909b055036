#pragma once

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/ui/Widgets.hpp"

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

    static void Reflect();

private:
    engine::Routine PlayOfflineMusic();
    engine::Routine SetSingleImage(std::string imagePath);

    engine::AudioClipPtr audioClip;
};

} // namespace zorvane
