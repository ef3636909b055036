#include "engine/render/TextureCache.hpp"

#include <gtest/gtest.h>

#include <set>

namespace zorvane::engine {
namespace {

std::shared_ptr<const Texture> Flat(int size, uint8_t alpha)
{
    auto texture = std::make_shared<Texture>();
    texture->width = texture->height = size;
    texture->rgba.assign(static_cast<size_t>(size) * size * 4, alpha);
    return texture;
}

// Pixels that never change once made are known by their generation: the same each time they
// are drawn, never the same for other pixels, a level of the same texture among them.
TEST(TextureCache, GivesEachLevelOfEachTextureAGenerationOfItsOwn)
{
    TextureCache cache;
    const std::shared_ptr<const Texture> opaque = Flat(64, 255), seeThrough = Flat(64, 128);
    std::set<uint64_t> seen;
    for (const auto& texture : {opaque, seeThrough})
        for (const float texelsPerPixel : {1.0f, 2.0f, 4.0f}) {
            const TextureLevel level = cache.Find(texture, texelsPerPixel);
            EXPECT_NE(level.view.generation, 0u);
            EXPECT_TRUE(seen.insert(level.view.generation).second) << texelsPerPixel;
            cache.EndFrame();
            const TextureLevel again = cache.Find(texture, texelsPerPixel);
            EXPECT_EQ(again.view.generation, level.view.generation);
            EXPECT_EQ(again.view.pixels, level.view.pixels);
        }
}

// A texture the scene let go is dropped with its generation; one made after, wherever its
// pixels are, is not taken for it.
TEST(TextureCache, GivesATextureMadeAfterOneWasDroppedANewGeneration)
{
    TextureCache cache;
    std::set<uint64_t> seen;
    for (int i = 0; i < 4; ++i) {
        std::shared_ptr<const Texture> texture = Flat(16, static_cast<uint8_t>(100 + i));
        EXPECT_TRUE(seen.insert(cache.Find(texture, 1.0f).view.generation).second) << i;
        texture.reset();
        cache.EndFrame();
        EXPECT_EQ(cache.Size(), 0u);
    }
}

} // namespace
} // namespace zorvane::engine
