/*
 * Follows a sprite from its name in a scene file to pixels on a frame. The engine configuration
 * supplies the loader that turns the name into a sprite, and the scene renderer then draws the
 * loaded component through the scene's own camera.
 */
#include "engine/render/RenderWorld.hpp"
#include "engine/render/SpriteAssets.hpp"
#include "engine/render/SpriteRenderer.hpp"

#include <gtest/gtest.h>

namespace zorvane::engine {
namespace {

engine::EngineConfig WithAssets()
{
    engine::EngineConfig config;
    // The loader receives just the name from the scene file, so the asset folder is bound here.
    config.spriteLoader = [](std::string_view name) { return LoadSpriteAsset(ZORVANE_ASSET_DIR, name); };
    return config;
}

// A scene file names a sprite renderer's sprite, colour and order, and it draws.
TEST(SpriteRenderer, ReadsItsFieldsFromASceneFileAndDraws)
{
    // Comes before Load, because the scene text refers to component types by name.
    RegisterRenderTypes();
    testing::World world(WithAssets());
    world.Load(R"({"name": "Art", "objects": [
        {"name": "Camera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "fields": {"orthographicSize": 0.64, "backgroundColor": "#000000FF"}}]},
        {"name": "Button", "components": [{"type": "SpriteRenderer", "fields": {
            "sprite": "sprites/music_button.svg", "color": "#FF8080FF", "sortingOrder": 3}}]}]})");
    const auto* renderer = world.Object("Button").GetComponent<SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->sprite, nullptr);
    EXPECT_EQ(renderer->sprite->texture->width, 128);
    EXPECT_EQ(renderer->sortingOrder, 3);
    EXPECT_EQ(renderer->color, Color::FromBytes(255, 128, 128, 255));
    SceneRenderer scene;
    // The camera sees 2 * 0.64 = 1.28 units in 128 pixels, which is 100 pixels per unit.
    platform::FrameBuffer frame(128, 128);
    scene.Render(world.engine, *world.Object("Camera").GetComponent<Camera>(), frame);
    const testing::Pixel disc = testing::At(frame.ToImage(), 64, 30); // violet, tinted toward red
    EXPECT_GT(disc[0], disc[1] + 40);
    // The tint halves green and blue alike, so blue still leads green, by half of what it does in
    // the artwork.
    EXPECT_GT(disc[2], disc[1] + 40);
    EXPECT_EQ(testing::At(frame.ToImage(), 2, 2), (testing::Pixel{0, 0, 0, 255}));
}

} // namespace
} // namespace zorvane::engine
