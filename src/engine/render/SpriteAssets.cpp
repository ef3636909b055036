/*
 * Turns a sprite's name into a shared sprite and keeps the result in a table for the life of the
 * program. LoadSpriteAsset looks the name up under a lock; on a miss, Load has Parse split off the
 * size and check the path, then Decode make the texture. Raster files are decoded at once, while
 * an SVG hands its parsed document to the texture's decode callback. A loading error travels up as
 * text, is logged in Load and is stored as a null sprite.
 */
#include "engine/render/SpriteAssets.hpp"

#include "platform/image/ImageLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/raster/SvgImage.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>

namespace zorvane::engine {
namespace {

struct AssetName {
    std::string path; // relative to the asset folder
    int width = 0, height = 0;
};

// Both numbers must use up their whole part, so "256x", "256x256px" and "1x2x3" fail.
// std::from_chars reads a minus sign, hence the test for values above zero. The outputs may
// already be written when this returns false.
bool ParseSize(std::string_view text, int& width, int& height)
{
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    const auto w = std::from_chars(text.data(), text.data() + x, width);
    const auto h = std::from_chars(text.data() + x + 1, text.data() + text.size(), height);
    return w.ec == std::errc{} && w.ptr == text.data() + x && h.ec == std::errc{} &&
           h.ptr == text.data() + text.size() && width > 0 && height > 0;
}

std::optional<AssetName> Parse(std::string_view name, std::string& error)
{
    AssetName parsed;
    // The last '@' starts the size, so a name that holds one must end in a valid size. Without
    // one, substr(0, npos) below keeps the whole name.
    const size_t at = name.rfind('@');
    if (at != std::string_view::npos && !ParseSize(name.substr(at + 1), parsed.width, parsed.height)) {
        error = "the size after '@' is not WIDTHxHEIGHT";
        return std::nullopt;
    }
    parsed.path = std::string(name.substr(0, at));
    // Only a whole ".." part counts: "a/../b.png" is refused, "a/..b.png" is not.
    const bool climbs = parsed.path == ".." || parsed.path.starts_with("../") || parsed.path.ends_with("/..") ||
                        parsed.path.find("/../") != std::string::npos;
    if (parsed.path.empty() || parsed.path.front() == '/' || climbs) {
        error = "the name must be a path inside the asset folder";
        return std::nullopt;
    }
    return parsed;
}

// The texture of one asset file; an SVG is parsed now and rasterised when first drawn.
bool IsSvg(const std::string& file)
{
    return file.ends_with(".svg") || file.ends_with(".SVG");
}

std::shared_ptr<Texture> Decode(const std::string& file, const AssetName& name, float scale, std::string& error)
{
    auto texture = std::make_shared<Texture>();
    if (IsSvg(file)) {
        std::optional<platform::SvgDocument> document =
            platform::SvgDocument::Open(file, name.width, name.height, error);
        // The first Open tells the size to scale from, the second applies it: 256x256 at scale 2
        // is opened again at 512x512.
        if (document && scale != 1.0f) {
            const int width = std::max(1, static_cast<int>(std::lround(document->Width() * scale)));
            const int height = std::max(1, static_cast<int>(std::lround(document->Height() * scale)));
            document = platform::SvgDocument::Open(file, width, height, error);
        }
        if (!document) return nullptr;
        texture->width = document->Width();
        texture->height = document->Height();
        // The closure takes the document over, so the width and height must be read before this
        // move. A failed rasterisation gives an empty pixel array.
        texture->decode = [document = std::move(*document), path = name.path] {
            std::string failure;
            std::optional<platform::RgbaImage> image = document.Rasterize(failure);
            if (!image) platform::Log::Write("Render: sprite asset '" + path + "' failed: " + failure);
            return image ? std::move(image->pixels) : std::vector<uint8_t>{};
        };
        return texture;
    }
    platform::ImageLoadResult loaded = platform::LoadImageFile(file, 0);
    if (!loaded.image) {
        error = loaded.error;
        return nullptr;
    }
    texture->width = loaded.image->width;
    texture->height = loaded.image->height;
    texture->rgba = std::move(loaded.image->pixels);
    return texture;
}

SpritePtr Load(const std::string& assetDirectory, std::string_view name, float scale)
{
    std::string error;
    const std::optional<AssetName> parsed = Parse(name, error);
    std::shared_ptr<Texture> texture;
    if (parsed) texture = Decode(assetDirectory + "/" + parsed->path, *parsed, scale, error);
    if (!texture) {
        platform::Log::Write("Render: sprite asset '" + std::string(name) + "' failed: " + error);
        return nullptr;
    }
    texture->source = std::string(name);
    const bool vector = IsSvg(parsed->path);
    // Pixels per unit grow with the texels: 512 texels at 200 per unit span 2.56 units, as 256 at
    // 100 do.
    SpritePtr sprite = Sprite::WholeTexture(std::move(texture), {0.5f, 0.5f}, vector ? 100.0f * scale : 100.0f);
    sprite->name = std::string(name);
    return sprite;
}

} // namespace

SpritePtr LoadSpriteAsset(const std::string& assetDirectory, std::string_view name, float artScale)
{
    // Written so that NaN also falls back to 1, and done before the key is built so that such
    // scales share the entry of scale 1.
    if (!(artScale > 0.0f)) artScale = 1.0f;
    static std::mutex mutex;
    static std::map<std::string, SpritePtr, std::less<>> loaded;
    const std::string key = assetDirectory + '\n' + std::string(name) + '\n' + std::to_string(artScale);
    // Held through the load, so two threads asking for the same asset cannot both decode it;
    // requests for other assets wait too.
    const std::lock_guard lock(mutex);
    if (const auto found = loaded.find(key); found != loaded.end()) return found->second;
    SpritePtr sprite = Load(assetDirectory, name, artScale);
    // A null is stored as well, so a failed name is neither tried nor logged again.
    loaded.emplace(key, sprite);
    return sprite;
}

} // namespace zorvane::engine
