// Text on theme art must be readable in the video: WCAG's 4.5:1 between the glyphs and what is
// directly around them, for the profile name, the watermark and each theme's caption.
#include "app/Headless.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "support/Fixtures.hpp"
#include "support/LogCapture.hpp"
#include "zorvane/themes/ThemeController.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace zorvane::app {
namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr double kReadable = 4.5;

// Turns an sRGB byte into linear light from 0 to 1. Byte 128 is 0.502 as stored but about 0.216 in
// linear light, so luminance can't be taken from the bytes directly.
double Linear(uint8_t byte)
{
    const double c = byte / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1.
double Luminance(const uint8_t* rgb)
{
    return 0.2126 * Linear(rgb[0]) + 0.7152 * Linear(rgb[1]) + 0.0722 * Linear(rgb[2]);
}

// The order of the arguments doesn't matter. The result runs from 1 for equal luminances to 1.05 /
// 0.05 = 21 for white against black.
double Contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// What the recording camera sees: the composition without the editing controls.
platform::RgbaImage Recorded(Headless& run)
{
    const engine::GameObject* object = nullptr;
    // Scenes are searched in order, and the first one that has the camera wins.
    for (const auto& scene : run.Engine().Scenes())
        if (!object) object = scene->Find("UICamera");
    EXPECT_NE(object, nullptr);
    engine::SceneRenderer renderer;
    renderer.SetDrawOverlays(false);
    platform::FrameBuffer frame(kWidth, kHeight);
    renderer.Render(run.Engine(), *object->GetComponent<engine::Camera>(), frame);
    return frame.ToImage();
}

struct Measure {
    double worst = 0.0; // the contrast that 95 in 100 pixels around the glyphs reach
    // Stays 0 when the label can't be found in the picture; worst then stays 0 too, and the
    // caller's checks fail.
    size_t glyphPixels = 0;
};

// The glyphs are found by drawing the label again in a far colour: pixels that change fully are
// glyph cores; the ring two pixels out from anything that changed is what the eye reads them on.
Measure MeasureLabel(Headless& run, engine::RichText& label)
{
    const platform::RgbaImage shown = Recorded(run);
    const engine::Color colour = label.color;
    // Picks black for a light label and white for a dark one, so that the redraw differs clearly.
    // A grey of 0.6 is redrawn in black, a change of about 153 levels when opaque. Alpha is kept,
    // so coverage stays the same in both pictures.
    const bool light = 0.5 < 0.299f * colour.r + 0.587f * colour.g + 0.114f * colour.b;
    label.color = light ? engine::Color{0.0f, 0.0f, 0.0f, colour.a} : engine::Color{1.0f, 1.0f, 1.0f, colour.a};
    const platform::RgbaImage marked = Recorded(run);
    // Put back so that the labels measured after this one see the scene as it really is.
    label.color = colour;

    // Holds the largest difference of the three colour channels for each pixel.
    std::vector<int> change(static_cast<size_t>(kWidth) * kHeight);
    int most = 0;
    for (size_t i = 0; i < change.size(); ++i) {
        for (int c = 0; c < 3; ++c)
            change[i] = std::max(change[i], std::abs(shown.pixels[i * 4 + c] - marked.pixels[i * 4 + c]));
        most = std::max(most, change[i]);
    }
    Measure measure;
    // Under 40 of 255 levels, the difference is too weak to tell glyphs from background.
    if (most < 40) return measure;
    std::vector<double> fill;
    std::vector<double> ring;
    const auto at = [](int x, int y) { return static_cast<size_t>(y) * kWidth + x; };
    // The margin of two pixels keeps the window below inside the picture.
    for (int y = 2; y < kHeight - 2; ++y)
        for (int x = 2; x < kWidth - 2; ++x) {
            const size_t i = at(x, y);
            // Integer form of at least 90 per cent: with most at 200, pixels that changed by 180
            // or more are cores, and softer glyph edges are left out.
            if (change[i] * 10 >= most * 9) fill.push_back(Luminance(&shown.pixels[i * 4]));
            if (change[i] > 2) continue;
            bool nearInside = false, nearOutside = false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    // Splits the 5 by 5 window into its outer 16 pixels and the inner 9.
                    const bool edge = std::max(std::abs(dx), std::abs(dy)) == 2;
                    if (change[at(x + dx, y + dy)] > 2) (edge ? nearOutside : nearInside) = true;
                }
            // A changed pixel right next to this one rules it out, so the ring lies exactly two
            // pixels away from the changed area.
            if (nearOutside && !nearInside) ring.push_back(Luminance(&shown.pixels[i * 4]));
        }
    measure.glyphPixels = fill.size();
    if (fill.empty() || ring.empty()) return measure;
    // The median core luminance stands for the glyph; nth_element puts it in place without a full
    // sort.
    std::nth_element(fill.begin(), fill.begin() + static_cast<long>(fill.size() / 2), fill.end());
    const double glyph = fill[fill.size() / 2];
    std::vector<double> contrasts;
    for (double around : ring) contrasts.push_back(Contrast(glyph, around));
    std::sort(contrasts.begin(), contrasts.end());
    // Skips the lowest twentieth: of 2000 ring pixels the value at index 100 is taken. With fewer
    // than 20 the index is 0, the lowest contrast.
    measure.worst = contrasts[contrasts.size() / 20];
    return measure;
}

TEST(TextContrast, NameWatermarkAndCaptionReadOnEveryTheme)
{
    const std::string dir = testing::TempFolder("contrast");
    // A pale photo: the text must read over light art and light photos alike.
    ASSERT_TRUE(testing::WritePng(dir + "/photo.png", 90, 160, [](int x, int y) {
        // Red runs from 225 to 254 and blue from 220 to 254, so the casts don't wrap.
        return testing::Rgba{static_cast<uint8_t>(225 + x % 30), 232, static_cast<uint8_t>(220 + y % 35), 255};
    }));
    testing::LogCapture quiet;
    for (const std::string& theme : ThemeController::HostThemeNames()) {
        SCOPED_TRACE(theme);
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before Start reads it.
        std::ofstream(dir + "/launch.json")
            << R"({"themeType": "inApp", "transitionThemeName": ")" << theme
            << R"(", "profileName": "Anya Sharma", "downloadedImage": ")" << dir << R"(/photo.png"})";
        HeadlessOptions options;
        options.launchPath = dir + "/launch.json";
        options.assetDirectory = ZORVANE_ASSET_DIR;
        std::string error;
        auto run = Headless::Start(options, error);
        ASSERT_TRUE(run) << error;
        run->RunSeconds(2.0);
        // The pointers belong to the scene inside run and are used only within this pass of the
        // loop.
        std::vector<std::pair<std::string, engine::RichText*>> labels;
        for (const char* path : {"ThemeUI/ProfileBadge/Name", "ThemeUI/Watermark"})
            labels.emplace_back(path, run->Engine().Scenes().front()->Find(path)->GetComponent<engine::RichText>());
        // Hidden children of ThemePortion are passed over, as is a child without a Text object.
        for (const auto& child : run->Engine().Scenes().front()->Find("ThemeUI/ThemePortion")->Children())
            if (child->ActiveSelf())
                if (engine::GameObject* caption = child->Find("Text"))
                    labels.emplace_back(child->name + "/Text", caption->GetComponent<engine::RichText>());
        // Just the two fixed labels are required, so a theme without a caption still passes.
        ASSERT_GE(labels.size(), 2u);
        for (const auto& [path, label] : labels) {
            SCOPED_TRACE(path);
            ASSERT_NE(label, nullptr);
            const Measure measure = MeasureLabel(*run, *label);
            EXPECT_GT(measure.glyphPixels, 50u) << "the label is drawn";
            EXPECT_GE(measure.worst, kReadable);
        }
    }
}

} // namespace
} // namespace zorvane::app
