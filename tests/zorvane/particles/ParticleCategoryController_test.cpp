#include "zorvane/particles/ParticleCategoryController.hpp"

#include "support/ThemeTable.hpp"
#include "zorvane/particles/ParticleTextController.hpp"

#include <gtest/gtest.h>

namespace zorvane {
namespace {

using testing::EditSceneRun;
using Names = std::vector<std::string>;

constexpr engine::Color kYellow = engine::Color::FromBytes(255, 208, 37, 255);
constexpr const char* kTabs[] = {"None",   "Love",   "Festival",    "Religious", "Birthday",
                                 "Border", "Places", "Celebration", "Fashion"};

struct BarState {
    Names categories, dots, yellow; // what is shown, and which labels are yellow
    friend bool operator==(const BarState&, const BarState&) = default;
};

BarState Bar(EditSceneRun& run)
{
    BarState state;
    for (const char* tab : kTabs) {
        const std::string panel = "ThemePanelUI/ThemePanel/";
        if (std::string(tab) != "None" && run.Object(panel + "Categories/" + tab).ActiveSelf())
            state.categories.emplace_back(tab);
        if (run.Object(panel + "Dots/" + tab).ActiveSelf()) state.dots.emplace_back(tab);
        const auto& label = run.Get<engine::RichText>(panel + "Tabs/" + tab + "/Label");
        if (label.color == kYellow) state.yellow.emplace_back(tab);
        else EXPECT_EQ(label.color, engine::Color::White()) << tab;
    }
    return state;
}

// Each tab shows its own sub-panel, dot and yellow label and no other; only the none tab
// touches the open theme, closing it and clearing the caption target.
TEST(ParticleCategoryBar, EachTabMarksItselfAndOnlyNoneClosesTheTheme)
{
    EditSceneRun run({{"transitionThemeName", "Taj Mahal"}});
    run.Click("BottomUI/ThemesButton");
    EXPECT_EQ(Bar(run), (BarState{{"Love"}, {"Love"}, {"Love"}})) << "the scene starts on the love tab";
    for (const char* tab : kTabs) {
        SCOPED_TRACE(tab);
        if (std::string(tab) == "None") continue;
        run.Click(std::string("ThemePanelUI/ThemePanel/Tabs/") + tab);
        EXPECT_EQ(Bar(run), (BarState{{tab}, {tab}, {tab}}));
        EXPECT_EQ(testing::OpenThemes(run), std::pair(Names{"TajMahal"}, Names{"TajMahal"}));
        EXPECT_NE(ParticleTextController::Instance->tempSelectedTheme.Get(), nullptr);
    }
    ParticleTextController::Instance->textActive = true;
    run.Click("ThemePanelUI/ThemePanel/Tabs/None");
    EXPECT_EQ(Bar(run), (BarState{{}, {"None"}, {"None"}}));
    EXPECT_EQ(testing::OpenThemes(run), std::pair(Names{}, Names{}));
    EXPECT_EQ(ParticleTextController::Instance->tempSelectedTheme.Get(), nullptr);
    EXPECT_TRUE(ParticleTextController::Instance->textActive) << "closing all leaves textActive";
}

// Every tab recolours every label through ChangeTextColor, so colour tags in a label's text
// cannot keep a colour of their own.
TEST(ParticleCategoryBar, RecoloursLabelsWhateverTheirColourTags)
{
    EditSceneRun run({});
    run.Click("BottomUI/ThemesButton");
    auto& festival = run.Get<engine::RichText>("ThemePanelUI/ThemePanel/Tabs/Festival/Label");
    festival.text = "<color=#00FF00>Festival</color>";
    run.Click("ThemePanelUI/ThemePanel/Tabs/Festival");
    run.Click("ThemePanelUI/ThemePanel/Tabs/Fashion");
    EXPECT_TRUE(festival.ignoreColorTags);
    EXPECT_EQ(festival.color, engine::Color::White());
}

} // namespace
} // namespace zorvane
