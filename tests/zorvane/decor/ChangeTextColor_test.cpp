/*
 * Checks how text labels are recoloured by operations called by name through the registry, the way
 * a scene would call them. One test runs two operations in turn on a label's own object. The
 * parameterised test builds an option with different children, calls the lookup operation and then
 * walks the whole world to see which label changed. Label builds every object in these scenes, so
 * all of them start with the same grey, tagged text.
 */
#include "zorvane/decor/DecorWorld.hpp"

#include "engine/core/Registry.hpp"
#include "engine/ui/Widgets.hpp"
#include "zorvane/decor/ChangeTextColor.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zorvane::testing {
namespace {

using nlohmann::json;

const engine::Color kYellow = engine::Color::FromBytes(255, 208, 37, 255);
// Must match the color field that Label writes, because labels that should stay untouched are
// compared with it exactly.
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

json Label(const std::string& name, const json& children = json::array())
{
    return {
        {"name", name},
        {"components",
         json::array({{{"type", "RichText"},
                       {"fields", {{"text", "<color=#ff0000>Love</color> Rain"}, {"color", {0.5, 0.5, 0.5, 1}}}}}})},
        {"children", children}};
}

void Invoke(engine::GameObject& object, const char* operation)
{
    // A fatal assertion in a helper leaves the helper but not the calling test, so the checks
    // after a failed call still run.
    ASSERT_TRUE(engine::Registry::InvokeOnObject(object, operation, engine::Argument{}));
}

TEST(ChangeTextColor, YellowThenWhiteLeavesTheLabelWhiteWithItsTagsIgnored)
{
    DecorWorld world;
    json option = Label("Option");
    option["components"].push_back({{"type", "ChangeTextColor"}});
    world.LoadObjects(json::array({option}));
    world.Frames(1);
    engine::GameObject& object = world.Object("Option");
    const auto& label = world.ComponentOf<engine::RichText>("Option");

    Invoke(object, "ChangeColorToYellow");
    EXPECT_EQ(label.color, kYellow);
    EXPECT_TRUE(label.ignoreColorTags);

    Invoke(object, "ChangeColorToWhite");
    EXPECT_EQ(label.color, engine::Color::White());
    EXPECT_TRUE(label.ignoreColorTags);
    // The tags stay in the string; ignoring them is a flag on the label, not an edit of its text.
    EXPECT_EQ(label.text, "<color=#ff0000>Love</color> Rain");
}

struct ChildCase {
    // Also becomes the test name suffix, so it must be unique and hold just letters, digits or
    // underscores.
    std::string description;
    std::optional<std::string> textChildName; // unset: the default
    json children;
    std::string recoloured; // path of the label that turns yellow; empty: none
};

void PrintTo(const ChildCase& c, std::ostream* os)
{
    *os << c.description;
}

class ChangeColor : public ::testing::TestWithParam<ChildCase> {};

TEST_P(ChangeColor, RecoloursOnlyTheNamedDirectChild)
{
    const ChildCase& c = GetParam();
    DecorWorld world;
    json option = Label("Option", c.children);
    json fields = json::object();
    // The field is left out when unset, so the component's own default name is what gets tested.
    if (c.textChildName) fields["textChildName"] = *c.textChildName;
    option["components"].push_back({{"type", "ChangeTextColor"}, {"fields", fields}});
    world.LoadObjects(json::array({option}));
    world.Frames(1);
    // Capturing starts after loading and the first frame, so the log comparison sees just what the
    // operation writes.
    const LogCapture log;

    Invoke(world.Object("Option"), "ChangeColor");

    const bool found = !c.recoloured.empty();
    EXPECT_EQ(log.lines, found ? std::vector<std::string>{"YYYYY"} : std::vector<std::string>{});
    const auto& changer = world.ComponentOf<ChangeTextColor>("Option");
    EXPECT_EQ(changer.textChild.Get(), found ? &world.Object(c.recoloured) : nullptr);
    // The label pointer is used without a null check because every object here comes from Label
    // and so has a RichText. The option itself is visited too and must stay grey.
    world.engine.ForEachObject([&](engine::GameObject& o) {
        const engine::RichText* label = o.GetComponent<engine::RichText>();
        const bool isTarget = found && &o == &world.Object(c.recoloured);
        SCOPED_TRACE(o.Path());
        EXPECT_EQ(label->color, isTarget ? kYellow : kGrey);
        EXPECT_EQ(label->ignoreColorTags, isTarget);
    });
}

// The decoy Text1 comes before Text, so a prefix match would pick the wrong child. The last case
// puts Text one level too deep, where the lookup must not find it.
INSTANTIATE_TEST_SUITE_P(Cases, ChangeColor,
                         ::testing::Values(ChildCase{"DefaultName", std::nullopt,
                                                     json::array({Label("Text1"), Label("Text")}), "Option/Text"},
                                           ChildCase{"SceneName", "Caption",
                                                     json::array({Label("Text"), Label("Caption")}), "Option/Caption"},
                                           ChildCase{"NoSuchChild", std::nullopt, json::array({Label("Text1")}), ""},
                                           ChildCase{"GrandchildOnly", std::nullopt,
                                                     json::array({Label("Holder", json::array({Label("Text")}))}), ""}),
                         [](const ::testing::TestParamInfo<ChildCase>& info) { return info.param.description; });

} // namespace
} // namespace zorvane::testing
