#include "engine/ui/InputField.hpp"

#include "support/World.hpp"

#include <gtest/gtest.h>

namespace zorvane::engine {
namespace {

TEST(InputField, TheLimitKeepsOrDropsWholeCharactersAndNeverShortens)
{
    const struct {
        const char* before;
        int limit;
        std::vector<std::string> typed; // one Type call each, as keys or a paste
        const char* after;
    } rows[] = {
        {"", 3, {"abcd"}, "abc"},
        {"", 0, {"no limit at all"}, "no limit at all"},
        {"", 2, {"ab\xCC\x81"}, "ab\xCC\x81"},                   // the accent joins the last character kept
        {"ab", 2, {"\xCC\x81", "c"}, "ab\xCC\x81"},              // typed on its own, it still joins it
        {"abc", 3, {"d\xCC\x81"}, "abc"},                        // the accented d is dropped whole
        {"", 4, {"नमस्ते"}, "नमस्ते"},                               // four characters of six code points
        {"", 3, {"नमस्ते"}, "नमस्"},                                // the vowel sign goes with its letter
        {"", 2, {"a👨‍👩‍👧"}, "a👨‍👩‍👧"}, // the family is one character
        {"", 2, {"a", "👨", "\u200D", "👩", "\u200D", "👧"}, "a👨‍👩‍👧"}, // typed part by part
        {"ab", 2, {"👨‍👩‍👧"}, "ab"},                                  // and dropped whole
        {"", 1, {"🇮", "🇳"}, "🇮🇳"}, // the second half of a flag joins the first
        {"longer than the limit", 4, {"x"}, "longer than the limit"},
        {"", 3, {"a\xFF"}, "a\xEF\xBF\xBD"}, // a bad byte is one replacement sign
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.before) + " + " + row.typed.front());
        testing::World world;
        world.Load(R"({"name": "S", "objects": [{"name": "Field", "components": [{"type": "InputField"}]}]})");
        auto& field = *world.Object("Field").GetComponent<InputField>();
        std::vector<std::string> seen;
        field.onValueChanged.AddListener([&seen](const std::string& text) { seen.push_back(text); });
        field.SetText(row.before);
        field.SetCharacterLimit(row.limit);
        for (const std::string& typed : row.typed) field.Type(typed);
        EXPECT_EQ(field.Text(), row.after);
        ASSERT_EQ(seen.size(), row.typed.size()) << "every key tells the field's listeners";
        EXPECT_EQ(seen.back(), row.after);
    }
}

} // namespace
} // namespace zorvane::engine
