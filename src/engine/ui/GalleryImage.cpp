/*
 * Turns an image file into a texture by moving the platform loader's pixels into it, and passes on
 * the loader's reason when there is none.
 */
#include "engine/ui/GalleryImage.hpp"

#include "platform/image/ImageLoader.hpp"

namespace zorvane::engine {

std::shared_ptr<const Texture> LoadGalleryTexture(const std::string& path, int maxSize)
{
    std::string ignored;
    return LoadGalleryTexture(path, maxSize, ignored);
}

std::shared_ptr<const Texture> LoadGalleryTexture(const std::string& path, int maxSize, std::string& error)
{
    platform::ImageLoadResult result = platform::LoadImageFile(path, maxSize);
    if (!result.image) {
        // Written only on failure; after a success the caller's text is as it was.
        error = std::move(result.error);
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->width = result.image->width;
    texture->height = result.image->height;
    texture->rgba = std::move(result.image->pixels);
    // Sprite::WholeTexture takes this path as the sprite's name.
    texture->source = path;
    return texture;
}

std::string CheckGalleryImage(const std::string& path)
{
    return platform::CheckImageFile(path);
}

} // namespace zorvane::engine
