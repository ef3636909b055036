/*
 * Splits text into the characters a reader sees and takes the capital initial of a name, checking
 * both against combining marks, Devanagari, joined emoji, flags and broken UTF-8.
 */
#include "platform/text/Graphemes.hpp"

#include <gtest/gtest.h>

namespace zorvane::platform {
namespace {

TEST(Graphemes, ACharacterAsAPersonReadsItIsOneCluster)
{
    const struct {
        const char* text;
        std::vector<std::string> clusters;
    } rows[] = {
        {"", {}},
        {"Hi!", {"H", "i", "!"}},
        {"e\xCC\x81x", {"e\xCC\x81", "x"}},                   // a combining acute accent
        {"नमस्ते", {"न", "म", "स्", "ते"}},                       // vowel signs and virama
        {"👨‍👩‍👧!", {"👨‍👩‍👧", "!"}}, // a family joined by ZWJ
        {"👍🏽🇮🇳", {"👍🏽", "🇮🇳"}},             // a skin tone, a flag
        {"a\xFF"
         "b",
         {"a", "\xEF\xBF\xBD", "b"}}, // a bad byte, one sign
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // The boundaries are byte offsets into the repaired text, not the raw input. For "a\xFFb"
        // the bad byte becomes three bytes, so the offsets are 0, 1, 4 and 5.
        const std::string text = ValidUtf8(row.text);
        const std::vector<size_t> boundaries = GraphemeBoundaries(row.text);
        // There is one boundary more than clusters because the end counts too, so empty text still
        // has one.
        ASSERT_EQ(boundaries.size(), row.clusters.size() + 1);
        EXPECT_EQ(GraphemeCount(row.text), row.clusters.size());
        for (size_t i = 0; i < row.clusters.size(); ++i)
            EXPECT_EQ(text.substr(boundaries[i], boundaries[i + 1] - boundaries[i]), row.clusters[i]);
    }
}

TEST(Graphemes, TheInitialIsTheFirstClusterInCapitals)
{
    EXPECT_EQ(FirstGraphemeUpper("asha"), "A");
    EXPECT_EQ(FirstGraphemeUpper("ébène"), "É");
    EXPECT_EQ(FirstGraphemeUpper("e\xCC\x81lise"), "E\xCC\x81");
    // A script without case comes back unchanged.
    EXPECT_EQ(FirstGraphemeUpper("ते"), "ते");
    EXPECT_EQ(FirstGraphemeUpper("👨‍👩‍👧 family"), "👨‍👩‍👧");
    EXPECT_EQ(FirstGraphemeUpper(""), "");
}

} // namespace
} // namespace zorvane::platform
