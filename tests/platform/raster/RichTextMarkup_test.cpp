/*
 * Turns rich text into Pango markup and checks the result twice: against the expected string and
 * colour flag, and by having the text renderer parse it. Both tests run over one table, so a new
 * row gets both checks. A row's name becomes part of the test's name, so it must be unique and
 * hold only letters, digits and underscores.
 */
#include "platform/raster/RichTextMarkup.hpp"
#include "platform/raster/TextRenderer.hpp"

#include <gtest/gtest.h>

namespace zorvane::platform {
namespace {

struct MarkupCase {
    std::string name;
    std::string rich;
    bool ignoreColorTags;
    std::string markup;
    // True when a colour span reaches the markup; a colour tag that is ignored or escaped leaves
    // it false.
    bool hasColour;
};

void PrintTo(const MarkupCase& c, std::ostream* os)
{
    *os << '"' << c.rich << '"' << (c.ignoreColorTags ? " ignoring" : "");
}

class RichTextToPango : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextToPango, ConvertsTagsAndEscapesTheRest)
{
    const RichTextMarkup result = ToPangoMarkup(GetParam().rich, GetParam().ignoreColorTags);
    EXPECT_EQ(result.markup, GetParam().markup);
    EXPECT_EQ(result.hasColour, GetParam().hasColour);
}

// Whatever the input, Pango must accept the result: a parse failure would blank the label.
TEST_P(RichTextToPango, GivesMarkupThatPangoParses)
{
    TextRenderer renderer;
    TextStyle style;
    style.boxWidth = 64;
    style.boxHeight = 16;
    style.sizePx = 10;
    std::string error;
    EXPECT_TRUE(renderer.Render(ToPangoMarkup(GetParam().rich, GetParam().ignoreColorTags).markup, true, style, error))
        << error;
}

// Alpha 80 in hex is 128, widened to 16 bits as 128 * 257 = 32896. In CrossedTagsNested the
// closing b first closes the inner i, which is then opened again so that z stays italic. In
// BadUtf8Replaced the byte C3 lacks its second byte and becomes U+FFFD, the bracket after it is
// kept, and the control byte 01 is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextToPango,
    ::testing::Values(
        MarkupCase{"EscapesTheRest", "a < b & c > \"d\"", false, "a &lt; b &amp; c &gt; &quot;d&quot;", false},
        MarkupCase{"ColourTag", "<color=#FF0000>red</color> plain", false,
                   "<span foreground=\"#FF0000\">red</span> plain", true},
        MarkupCase{"ColourTagInAnyCase", "<COLOR=\"#00ff00\">g</Color>", false, "<span foreground=\"#00ff00\">g</span>",
                   true},
        MarkupCase{"ColourWithAlpha", "<color=#0000FF80>half</color>", false,
                   "<span foreground=\"#0000FF\" alpha=\"32896\">half</span>", true},
        MarkupCase{"ColourTagsIgnored", "<color=#FF0000>red</color> <b>bold</b>", true, "red <b>bold</b>", false},
        MarkupCase{"UnclosedTagsClosed", "<i>open <color=#112233>end", false,
                   "<i>open <span foreground=\"#112233\">end</span></i>", true},
        MarkupCase{"StrayClosersDropped", "stray</color></b> close", false, "stray close", false},
        MarkupCase{"CrossedTagsNested", "<b>x<i>y</b>z</i>", false, "<b>x<i>y</i></b><i>z</i>", false},
        MarkupCase{"BadColoursEscaped", "<color=red>no</color> <color=#12>short</color>", false,
                   "&lt;color=red&gt;no &lt;color=#12&gt;short", false},
        MarkupCase{"RawSpanEscaped", "<span foreground='x'>raw</span>", false,
                   "&lt;span foreground=&apos;x&apos;&gt;raw&lt;/span&gt;", false},
        MarkupCase{"BadUtf8Replaced", "bad \xC3\x28 byte\x01", false, "bad \xEF\xBF\xBD( byte", false},
        MarkupCase{"Devanagari", "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87", false,
                   "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87", false}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace zorvane::platform
