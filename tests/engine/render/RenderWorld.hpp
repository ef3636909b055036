/*
 * Gives the rendering tests a scene with a camera, helpers to fill it and helpers to read the
 * drawn pixels. A test adds objects, calls Render, then looks at single pixels or at the bounds of
 * what was drawn. The scene is woken by the first Render, so objects can be set up before it goes
 * live, and later calls draw the same scene with whatever has changed since.
 */
#pragma once

#include "engine/render/SceneRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "support/World.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace zorvane::testing {

using Pixel = std::array<uint8_t, 4>;

// An opaque sprite of one colour, or of the four quadrant colours (red, green top right,
// blue bottom left, white) when no colour is given.
inline engine::SpritePtr MakeSprite(int width, int height, float pixelsPerUnit, const Pixel* colour = nullptr)
{
    auto texture = std::make_shared<engine::Texture>();
    texture->width = width;
    texture->height = height;
    texture->rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Row 0 is the top. With an odd size the right and bottom parts get the extra texel: a
            // width of 5 splits into 2 and 3.
            const bool right = x >= width / 2, bottom = y >= height / 2;
            const Pixel p = colour    ? *colour
                            : !bottom ? (right ? Pixel{0, 255, 0, 255} : Pixel{255, 0, 0, 255})
                                      : (right ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 255, 255});
            // Four bytes a pixel, row after row: in a 4-wide texture, (1, 2) starts at byte (2 * 4
            // + 1) * 4 = 36.
            std::copy(p.begin(), p.end(), &texture->rgba[(static_cast<size_t>(y) * width + x) * 4]);
        }
    return engine::Sprite::WholeTexture(std::move(texture), {0.5f, 0.5f}, pixelsPerUnit);
}

// A scene built in code with a camera at (0, 0, -10) seeing orthographicSize 2.
class RenderWorld : public ::testing::Test {
protected:
    RenderWorld()
    {
        engine::RegisterRenderTypes();
        camera = &Add("Camera").AddComponent<engine::Camera>();
        camera->Owner().SetLocalPosition({0.0f, 0.0f, -10.0f});
        camera->orthographicSize = 2.0f;
        camera->backgroundColor = engine::Color::FromBytes(20, 24, 40, 255);
    }

    // The parent, or the scene when there is none, takes ownership; the returned reference is good
    // until the object is destroyed. The position is local to the parent.
    engine::GameObject& Add(const std::string& name, engine::GameObject* parent = nullptr, engine::Vec3 position = {})
    {
        auto object = std::make_unique<engine::GameObject>(name);
        object->SetLocalPosition(position);
        engine::GameObject& added = parent ? parent->AddChild(std::move(object)) : scene.AddRoot(std::move(object));
        return added;
    }

    // A screen-space canvas whose scaler matches the given reference by width (0) or height (1).
    engine::GameObject& AddCanvas(engine::Vec2 reference, float match, int sortingOrder = 0)
    {
        engine::GameObject& canvas = Add("Canvas" + std::to_string(sortingOrder));
        canvas.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
        auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
        scaler.referenceResolution = reference;
        scaler.matchWidthOrHeight = match;
        return canvas;
    }

    // Each call draws into a new frame buffer, so nothing carries over from an earlier image.
    platform::RgbaImage Render(int width, int height)
    {
        if (!scene.live) world.engine.Wake(scene);
        platform::FrameBuffer frame(width, height);
        renderer.Render(world.engine, *camera, frame);
        return frame.ToImage();
    }

    World world;
    // Bound to a scene that `world` creates, so it must stay declared after `world`.
    engine::Scene& scene = world.engine.CreateScene("Render");
    // Not owned: it points at the component on the "Camera" object in the scene.
    engine::Camera* camera = nullptr;
    engine::SceneRenderer renderer;
};

// The red, green, blue and alpha bytes of one pixel, counted from the top left. x and y must lie
// inside the image.
inline Pixel At(const platform::RgbaImage& image, int x, int y)
{
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The smallest rectangle holding every pixel that differs from `background` by more than half.
inline platform::IntRect InkBounds(const platform::RgbaImage& image, Pixel background)
{
    // Starts inside out, so the first differing pixel sets all four sides. An image with no such
    // pixel returns this value: {64, 64, 0, 0} for 64x64.
    platform::IntRect r{image.width, image.height, 0, 0};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Pixel p = At(image, x, y);
            int diff = 0;
            for (int c = 0; c < 3; ++c) diff = std::max(diff, std::abs(p[c] - background[c]));
            // Alpha is not compared. White at half cover over (20, 24, 40) differs by about 117
            // and is left out, so a soft edge counts from just over half cover.
            if (diff < 128) continue;
            // x1 and y1 are one past the last pixel, so x1 - x0 is the width.
            r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x + 1), std::max(r.y1, y + 1)};
        }
    return r;
}

} // namespace zorvane::testing
