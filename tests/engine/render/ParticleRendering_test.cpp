/*
 * Draws particle systems into small frames and checks pixels, either one by one or against a
 * stored golden image. The fixture turns off emission and hands over fixed particles, and drawing
 * does not advance time, so what is on screen is known in advance. The camera sees four units from
 * top to bottom, which makes a unit 16 pixels in a 64-high frame and 8 in a 32-high one.
 */
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/RenderWorld.hpp"
#include "platform/raster/GoldenImage.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zorvane::engine {
namespace {

using testing::MakeSprite;
using testing::Pixel;

class ParticleRendering : public testing::RenderWorld {
protected:
    ParticleSystem& AddSystem(const std::vector<Particle>& particles, int sortingOrder)
    {
        auto& system = Add("Particles" + std::to_string(sortingOrder)).AddComponent<ParticleSystem>();
        system.playOnAwake = false;
        system.emissionRate = 0.0f;
        system.sortingOrder = sortingOrder;
        // Only the first call, or an earlier Render, wakes the scene; playOnAwake is off before
        // that happens, and the particles are set after it.
        if (!scene.live) world.engine.Wake(scene);
        system.SetParticles(particles);
        return system;
    }
    static Particle Live(Vec3 position, float size, Color colour, float rotation = 0.0f)
    {
        Particle p;
        p.position = position;
        p.size = size;
        p.color = colour;
        p.rotation = rotation;
        p.remainingLifetime = p.startLifetime = 1.0f;
        return p;
    }
};

TEST_F(ParticleRendering, DrawsSoftDotsAndSpriteParticlesLikeTheGolden)
{
    AddSystem({Live({-1.2f, 0.6f, 0}, 1.2f, Color::White()), Live({-0.4f, -0.5f, 0}, 0.8f, {1.0f, 0.4f, 0.2f, 1.0f}),
               Live({0.6f, 0.3f, 0}, 0.6f, {0.3f, 0.8f, 1.0f, 0.8f}), Live({1.4f, -0.8f, 0}, 0.3f, {1, 1, 0, 1})},
              1);
    // Added second but with the lower order, so these lie under the dots. The sprite is assigned
    // after the particles and still applies, since it is looked up when drawing.
    auto& sprites = AddSystem(
        {Live({0.9f, 0.2f, 0}, 1.0f, Color::White(), 45.0f), Live({1.6f, 0.9f, 0}, 0.5f, {1, 1, 1, 0.5f})}, 0);
    sprites.sprite = MakeSprite(16, 16, 100.0f);
    const platform::RgbaImage frame = Render(96, 64);
    EXPECT_TRUE(testing::MatchesGolden(frame, "particles"));
}

// The dot is brightest at its centre and fades to nothing at its rim, with no hard edge.
TEST_F(ParticleRendering, GivesParticlesWithoutASpriteASoftRoundDot)
{
    AddSystem({Live({0, 0, 0}, 2.0f, Color::White())}, 0); // 32 pixels across
    camera->backgroundColor = Color::Black();
    const platform::RgbaImage frame = Render(64, 64);
    const auto level = [&](int x) { return testing::At(frame, x, 32)[0]; };
    EXPECT_GT(level(32), 240);
    EXPECT_NEAR(level(24), level(39), 2); // symmetric
    EXPECT_GT(level(24), 100);
    EXPECT_LT(level(18), 60);
    EXPECT_LT(level(16), 8);
    EXPECT_EQ(testing::At(frame, 20, 20)[0], testing::At(frame, 43, 43)[0]);
    // Pixel (21, 21) is 10.5 pixels off centre both ways, about 14.8 of the 16-pixel radius, so
    // almost faded out.
    EXPECT_LT(testing::At(frame, 21, 21)[0], 40); // round: the square's corner stays dark
}

TEST_F(ParticleRendering, SortsParticleSystemsWithSprites)
{
    auto& sprite = Add("Sprite").AddComponent<SpriteRenderer>();
    constexpr Pixel kRed{255, 0, 0, 255};
    // 20 texels at 10 per unit is 2 units, 16 pixels here; the dot is 8 pixels across and lies
    // wholly inside it.
    sprite.sprite = MakeSprite(20, 20, 10.0f, &kRed);
    sprite.sortingOrder = 1;
    AddSystem({Live({0, 0, 0}, 1.0f, {0, 0, 1, 1})}, 0);
    EXPECT_EQ(testing::At(Render(32, 32), 16, 16), kRed);
    sprite.sortingOrder = -1;
    const Pixel centre = testing::At(Render(32, 32), 16, 16);
    EXPECT_LT(centre[0], 40); // the red sprite only shows through the dot's soft edge
    EXPECT_GT(centre[2], 200);
}

} // namespace
} // namespace zorvane::engine
