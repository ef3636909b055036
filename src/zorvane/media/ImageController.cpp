/*
 * Loads photos from gallery paths or a web service and puts them on the imageStatus object, singly
 * or as a slideshow. Text from the host goes one of two ways: without a '?' it is one path for
 * SetSingleImage, with one it is a list for MultipleSpriteGenerator. The paths are kept in
 * DataController, which has to exist before they arrive. The list route fills allSprite and only
 * then enables FadeImage, which reads that list as it is enabled.
 */
#include "zorvane/media/ImageController.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/ui/GalleryImage.hpp"
#include "zorvane/launch/DataController.hpp"
#include "zorvane/media/FadeImage.hpp"
#include "zorvane/media/PathList.hpp"

#include <algorithm>
#include <future>
#include <vector>

namespace zorvane {

using engine::Debug;

ImageController* ImageController::Instance = nullptr;

void LogTextureFailure(const std::string& path, const std::string& reason)
{
    Debug::Log("Couldn't load texture from " + path);
    if (!reason.empty()) Debug::Log(reason);
}

// A null texture marks a failed decode, with the reason in error.
struct DecodedPhoto {
    std::shared_ptr<const engine::Texture> texture;
    std::string error;
};

// Uses no controller state and does no logging itself, so several calls can run on worker threads;
// PhotoSprite reports failures later, in the routine that collects the results.
DecodedPhoto DecodePhoto(const std::string& path)
{
    DecodedPhoto photo;
    photo.texture = engine::LoadGalleryTexture(path, kPhotoSide, photo.error);
    return photo;
}

engine::SpritePtr PhotoSprite(const std::string& path, DecodedPhoto photo)
{
    if (!photo.texture) {
        LogTextureFailure(path, photo.error);
        return nullptr;
    }
    return engine::Sprite::WholeTexture(std::move(photo.texture), {0.5f, 0.5f}, 100.0f);
}

engine::SpritePtr LoadPhotoSprite(const std::string& path)
{
    return PhotoSprite(path, DecodePhoto(path));
}

ImageController::~ImageController()
{
    // Clears the pointer only if it is still ours, as a controller awakened later may have
    // replaced it.
    if (Instance == this) Instance = nullptr;
}

void ImageController::Awake()
{
    Instance = this;
}

void ImageController::Start()
{
    StartRoutine(SetSingleImage(), "SetSingleImage");
}

void ImageController::GetImagesFromAndroid(const std::string& images)
{
    // Without a DataController there is nowhere to store the paths, so the message is dropped.
    if (images.empty() || !DataController::Instance) return;
    if (images.find('?') == std::string::npos) {
        DataController::Instance->imagePath = images;
        StartRoutine(SetSingleImage(), "SetSingleImage");
        return;
    }
    std::vector<std::string> parts = SplitPathList(images);
    Debug::Log("images " + std::to_string(parts.size()) + " " + parts[1]);
    // The count has to be taken before the list is moved away on the next line.
    totalImage = static_cast<int32_t>(parts.size());
    DataController::Instance->imagesArray = std::move(parts);
    SetSpriteForMultipleImages();
}

// Works from the stored list and the totalImage of the last multi-photo message, so calling it
// again rebuilds the same slideshow.
void ImageController::SetSpriteForMultipleImages()
{
    Debug::Log("image controller status");
    StartRoutine(MultipleSpriteGenerator(), "MultipleSpriteGenerator");
}

engine::Routine ImageController::MultipleSpriteGenerator()
{
    allSprite = {};
    const std::vector<std::string> paths =
        DataController::Instance ? DataController::Instance->imagesArray : std::vector<std::string>{};
    // totalImage is held apart from the list, so an index past the list's end gives an empty path
    // instead of an out-of-range read.
    auto pathAt = [&paths](int32_t i) {
        return static_cast<size_t>(i) < paths.size() ? paths[static_cast<size_t>(i)] : std::string();
    };
    // Only the photos the slideshow can show are decoded, so memory stays bounded however long
    // the list; the others are checked and keep their place (and the count) empty. They are
    // independent, so they are decoded side by side and the first frame comes sooner.
    std::vector<std::future<DecodedPhoto>> decoding;
    // With 8 photos, five decodes start here and the last three are only checked in the loop
    // below; with 3 photos, three start.
    for (int32_t i = 0; i < std::min(totalImage, kSlideshowPhotos); ++i)
        decoding.push_back(std::async(std::launch::async, DecodePhoto, pathAt(i)));
    // Results are collected in list order whichever decode finishes first, so an index in
    // allSprite is the photo's place in the list.
    for (int32_t i = 0; i < totalImage; ++i) {
        const std::string path = pathAt(i);
        engine::SpritePtr sprite;
        if (i < kSlideshowPhotos) {
            sprite = PhotoSprite(path, decoding[static_cast<size_t>(i)].get());
            // One bad photo ends the run: the slideshow is not enabled, and allSprite keeps the
            // photos before it. Leaving also waits for decodes still running, because futures from
            // std::async block when destroyed.
            if (!sprite) co_return;
        } else if (const std::string problem = engine::CheckGalleryImage(path); !problem.empty()) {
            LogTextureFailure(path, problem);
            co_return;
        }
        // Beyond the slideshow's limit this adds a null sprite, which holds the place and keeps
        // the count right.
        allSprite.push_back(std::move(sprite));
        Debug::Log("sprites " + std::to_string(allSprite.size()));
    }
    Debug::Log("Images " + std::to_string(allSprite.size()));
    // Must follow the loop: FadeImage takes its photo count and first picture from allSprite in
    // OnEnable.
    if (imageStatus)
        if (auto* slideshow = imageStatus->GetComponent<FadeImage>()) slideshow->SetEnabled(true);
    co_await engine::NextFrame{};
}

engine::Routine ImageController::SetSingleImage()
{
    const std::string path = DataController::Instance ? DataController::Instance->imagePath.value_or("") : "";
    engine::SpritePtr sprite = LoadPhotoSprite(path);
    // On failure the picture already shown stays.
    if (!sprite) co_return;
    Debug::Log("single image " + path);
    if (auto* image = imageStatus ? imageStatus->GetComponent<engine::Image>() : nullptr) image->sprite = sprite;
    co_await engine::NextFrame{};
}

void ImageController::SetOneImage()
{
    StartRoutine(SetSingleImage(), "SetSingleImage");
}

void ImageController::SetOneImageOnline()
{
    StartRoutine(SetSingleImageOnline(), "SetSingleImageOnline");
}

engine::Routine ImageController::SetSingleImageOnline()
{
    co_await engine::WaitSeconds{0.1f};
    auto request = std::make_unique<engine::WebRequest>(randomPhotoService + "/720/1280");
    co_await *request;
    Debug::Log("Why on earh is this never called?");
    std::string error;
    std::shared_ptr<const engine::Texture> texture = request->GetTexture(error);
    request.reset(); // the download is released once its picture is taken
    if (!texture) {
        Debug::Log("ImageController: no random photo: " + error);
        co_return;
    }
    // The target is looked up only after the download, so it is the object imageStatus refers to
    // by then; with no Image there, the texture is dropped.
    if (auto* image = imageStatus ? imageStatus->GetComponent<engine::Image>() : nullptr)
        image->sprite = engine::Sprite::WholeTexture(std::move(texture), {0.0f, 0.0f}, 100.0f);
}

// Only stores the split paths and logs the first; no picture is loaded or changed here.
void ImageController::GetSelectedImgPath(const std::string& imgPath)
{
    Debug::Log("CallGetImag");
    if (imgPath.empty()) return;
    Card_splitPath = SplitPathList(imgPath);
    Debug::Log("selected " + Card_splitPath.front());
}

// Unlike LoadPhotoSprite, this passes no error text and logs nothing, so a null result is the
// caller's only sign of failure.
std::shared_ptr<const engine::Texture> ImageController::LoadTexture(const std::string& FilePath) const
{
    return engine::LoadGalleryTexture(FilePath, 0);
}

engine::SpritePtr ImageController::LoadNewSprite(const std::string& FilePath, float PixelsPerUnit) const
{
    auto texture = LoadTexture(FilePath);
    return texture ? engine::Sprite::WholeTexture(std::move(texture), {0.0f, 0.0f}, PixelsPerUnit) : nullptr;
}

// The strings are independent of the C++ names, so renaming a member here does not change the name
// it is registered under.
void ImageController::Reflect()
{
    engine::Registry::Define<ImageController>("ImageController")
        .Field("imageStatus", &ImageController::imageStatus)
        .Field("allSprite", &ImageController::allSprite)
        .Field("randomPhotoService", &ImageController::randomPhotoService)
        .Op("GetImagesFromAndroid", &ImageController::GetImagesFromAndroid)
        .Op("SetSpriteForMultipleImages", &ImageController::SetSpriteForMultipleImages)
        .Op("SetOneImage", &ImageController::SetOneImage)
        .Op("GetSelectedImgPath", &ImageController::GetSelectedImgPath)
        .Op("SetOneImageOnline", &ImageController::SetOneImageOnline);
}

} // namespace zorvane
