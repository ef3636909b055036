#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/Widgets.hpp"
#include "zorvane/media/BeatCuts.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvane {

// Starts a composition: reads the launch parameters into the composition record, starts the
// song, fills the profile badge and hands control back to the host.
class DataController : public engine::Behaviour {
public:
    static DataController* Instance;

    // The composition record. Texts read from the launch may hold no value.
    std::vector<std::string> imagesArray;
    std::optional<std::string> imagePath;
    std::optional<std::string> themeName;
    std::optional<std::string> themeType;
    std::optional<std::string> profileName;
    std::optional<std::string> profileImage;
    std::optional<std::string> bundle_url;
    std::optional<std::string> prefab_name;
    int32_t bundle_ver = 0;
    std::optional<std::string> audioPath;
    int32_t imageSize = 0;
    int32_t videoSeconds = 25;
    int32_t height = 0;
    int32_t width = 0;
    PhotoCuts photoCuts; // launch key "photoCuts"; the fixed rhythm without it

    engine::Ref<engine::Canvas> themeUiCanvas;
    engine::Ref<engine::Canvas> bottomUiCanvas;
    engine::Ref<engine::GameObject> musicPanel;
    engine::Ref<engine::Image> proImage;
    engine::Ref<engine::RichText> proText;
    engine::Ref<engine::GameObject> border;
    engine::Ref<engine::GameObject> maskImage;

    ~DataController() override;
    void Awake() override;
    void Start() override;

    void OpenMusicActivity();
    void CloseMusicPanel();
    void OpenCloseMusicPanel();
    void OpenShareActivity(const std::string& path);
    void OpenImageActivity();
    void GetVideoSeconds();
    void changeMatchtoHeight();
    void SetSplashData();
    void SetProfileImage();

    static void Reflect();

private:
    void ReadLaunchParameters();
    engine::Routine SetSingleImage();
    engine::Routine StartShareScreenAfterTime(std::string path);
    engine::Routine ApplicationQuite();
};

// A static call on the host class with the current activity and one text, as every hand-off
// to the host is made.
void HostHandOff(const char* method, const std::string& text);

} // namespace zorvane
