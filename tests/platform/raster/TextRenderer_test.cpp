/*
 * Checks TextRenderer's output against golden images and by measuring its ink, and checks when
 * TextCache renders, reuses and drops an image. Rendered text is premultiplied, so OnDark flattens
 * it onto an opaque background before a golden comparison, while InkWidth works on the alpha
 * channel directly.
 */
#include "platform/raster/FrameBuffer.hpp"
#include "platform/raster/GoldenImage.hpp"
#include "platform/raster/PixelConvert.hpp"
#include "platform/raster/TextCache.hpp"
#include "platform/raster/TextRenderer.hpp"

#include <gtest/gtest.h>

namespace zorvane::platform {
namespace {

TextStyle Style(int width, int height, float sizePx)
{
    TextStyle style;
    style.boxWidth = width;
    style.boxHeight = height;
    style.sizePx = sizePx;
    return style;
}

// The text image over a dark background, as a label would show.
RgbaImage OnDark(const PremulImage& text)
{
    RgbaImage out{text.width, text.height, std::vector<uint8_t>(text.pixels.size())};
    for (size_t i = 0; i < text.pixels.size(); i += 4) {
        // The text colour is already multiplied by its alpha, so only the background is scaled. A
        // white texel at alpha 128 gives red 128 + 20 * 127 / 255 = 137. Premultiplied colour does
        // not exceed alpha, so the sum stays within 255.
        const int inv = 255 - text.pixels[i + 3];
        const int background[3] = {20, 24, 40};
        for (int c = 0; c < 3; ++c)
            out.pixels[i + c] = static_cast<uint8_t>(text.pixels[i + c] + background[c] * inv / 255);
        out.pixels[i + 3] = 255;
    }
    return out;
}

// Columns that hold any ink, from the leftmost to the rightmost.
int InkWidth(const PremulImage& image)
{
    // These starting values make any inked column replace both. An image without ink returns minus
    // its width, not zero. Alpha of 64 or less is ignored, so faint antialiased edges do not widen
    // the result.
    int left = image.width, right = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixels[(static_cast<size_t>(y) * image.width + x) * 4 + 3] > 64)
                left = std::min(left, x), right = std::max(right, x);
    return right - left + 1;
}

TEST(TextRenderer, RefusesMarkupThatDoesNotParseAndEmptyBoxes)
{
    TextRenderer renderer;
    std::string error;
    EXPECT_FALSE(renderer.Render("<span nonsense='1'>x</span>", true, Style(40, 20, 12), error));
    EXPECT_NE(error.find("markup"), std::string::npos) << error;
    // Plain text cannot fail to parse, so the zero width alone has to cause this refusal.
    EXPECT_FALSE(renderer.Render("x", false, Style(0, 20, 12), error));
}

TEST(TextRenderer, DrawsALatinLabelCentredInItsBox)
{
    TextRenderer renderer;
    std::string error;
    TextStyle style = Style(160, 32, 20);
    style.colour = {1.0f, 0.85f, 0.3f, 1.0f};
    const auto image = renderer.Render("Zorvane 2024", false, style, error);
    ASSERT_TRUE(image) << error;
    EXPECT_TRUE(testing::MatchesGolden(OnDark(*image), "label_latin"));
}

TEST(TextRenderer, ShapesDevanagariWithConjunctsAndWrapsIt)
{
    TextRenderer renderer;
    std::string error;
    const auto image = renderer.Render("नमस्ते दुनिया, क्षमा कीजिए", false, Style(120, 80, 22), error);
    ASSERT_TRUE(image) << error;
    EXPECT_TRUE(testing::MatchesGolden(OnDark(*image), "label_devanagari"));
}

// Shaped, क + ् + ष joins into the conjunct क्ष; a zero-width non-joiner forces the
// half-form sequence, which is wider. Without shaping both would look alike.
TEST(TextRenderer, JoinsAConjunctNarrowerThanItsSpelledOutLetters)
{
    TextRenderer renderer;
    std::string error;
    const auto joined = renderer.Render("क्ष", false, Style(120, 60, 40), error);
    const auto apart = renderer.Render("क्\u200Cष", false, Style(120, 60, 40), error);
    ASSERT_TRUE(joined && apart) << error;
    EXPECT_LT(InkWidth(*joined) + 8, InkWidth(*apart));
}

TEST(TextCache, RendersEachSetOfInputsOnceAndForgetsUnusedOnes)
{
    TextCache cache(2);
    const TextStyle style = Style(60, 20, 12);
    TextStyle bigger = style;
    bigger.sizePx = 14;
    EXPECT_EQ(cache.Get("", false, style), nullptr);
    const auto first = cache.Get("hello", false, style);
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.Get("hello", false, style), first);
    EXPECT_NE(cache.Get("hello", false, bigger), first);
    EXPECT_NE(cache.Get("hello", true, style), first);
    // Four requests had text and one repeated an earlier one, which leaves three renders; the
    // empty string counts as none.
    EXPECT_EQ(cache.RenderCount(), 3);
    // The bigger and the markup images are last used in the first frame, so by the third EndFrame
    // they have gone two whole frames unused, the limit given to the cache, and are dropped. The
    // plain one has missed only one.
    cache.EndFrame();
    EXPECT_EQ(cache.Get("hello", false, style), first);
    cache.EndFrame();
    cache.EndFrame();
    EXPECT_EQ(cache.Size(), 1u); // only the one asked for in the frame before last
}

} // namespace
} // namespace zorvane::platform
