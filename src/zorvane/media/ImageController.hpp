#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/ui/Widgets.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zorvane {

// Turns the user's photo files into sprites: the launch photo at start, and the photo path
// lists the host hands over, which fill the sprite list and switch the slideshow on.
class ImageController : public engine::Behaviour {
public:
    static ImageController* Instance;

    engine::Ref<engine::GameObject> imageStatus; // the photo display, with FadeImage
    int32_t totalImage = 0;
    std::vector<std::string> Card_splitPath;
    std::vector<engine::SpritePtr> Card_GetImages;
    std::vector<engine::SpritePtr> allSprite; // one per photo; null past the ones the slideshow shows
    // The outside random-photo service SetOneImageOnline asks for a 720 by 1280 photo ("/720/1280").
    std::string randomPhotoService = "https://picsum.photos";

    ~ImageController() override;
    void Awake() override;
    void Start() override;

    void GetImagesFromAndroid(const std::string& images);
    void SetSpriteForMultipleImages();
    void SetOneImage();
    void GetSelectedImgPath(const std::string& imgPath);
    void SetOneImageOnline();
    [[nodiscard]] std::shared_ptr<const engine::Texture> LoadTexture(const std::string& FilePath) const;
    [[nodiscard]] engine::SpritePtr LoadNewSprite(const std::string& FilePath, float PixelsPerUnit) const;

    static void Reflect();

private:
    engine::Routine MultipleSpriteGenerator();
    engine::Routine SetSingleImage();
    engine::Routine SetSingleImageOnline();
};

// The longer side every photo, thumbnail and profile picture is loaded at.
inline constexpr int kPhotoSide = 1080;

// A photo file as a sprite: longer side at most 1080, the whole texture, pivot at the
// centre, 100 pixels per unit. Null when the photo does not load; then "Couldn't load texture
// from " and the path are logged, and the loader's reason on the next line.
[[nodiscard]] engine::SpritePtr LoadPhotoSprite(const std::string& path);
// Logs "Couldn't load texture from " and the path, then the reason (when there is one).
void LogTextureFailure(const std::string& path, const std::string& reason);

} // namespace zorvane
