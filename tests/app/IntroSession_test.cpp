/*
 * Plays a scripted session in which a person picks five intros one after another, and checks what
 * the edit screen shows after each. Session turns the kRounds table into timed taps and typed
 * text, written to a file that Headless reads beside the launch file. The test then walks the same
 * table, running the engine to fixed moments of each round, so the script and the checks depend on
 * the same start formula and constants.
 */
#include "app/Headless.hpp"
#include "engine/ui/Widgets.hpp"
#include "support/Fixtures.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace zorvane::app {
namespace {

using nlohmann::json;

// One row drives both the script and the checks. A second line is looked at just where there is a
// first one.
struct Round {
    const char* intro;
    const char* first;  // null: the intro has no text, so no editing
    const char* second; // null: a one-line intro
};

constexpr Round kRounds[] = {
    {"ClassicTheme", "Our Story", "Summer 2026"},
    {"NeonHeartTheme", "प्यार ❤️", nullptr},
    {"TravelTheme", nullptr, nullptr},
    {"ConfettiTheme", "Hooray!", "शुभ जन्मदिन 🎉"},
    {"FeatherTheme", "WWWWWWWWWWWWWW", "Anna & Raj"},
};
constexpr double kRoundSeconds = 8.0;
constexpr double kDoneAt = 3.0; // within a round

// Opens the intro scene from the edit screen, picks the round's intro, types its lines into the
// dialog and returns with it; one round after the other.
json Session()
{
    const std::string ui = "IntroSceneUI/";
    json session = json::array();
    for (size_t i = 0; i < std::size(kRounds); ++i) {
        const Round& r = kRounds[i];
        // Round 1 starts at 0.5 + 8 = 8.5: the intro scene is opened then, the intro picked at
        // 10.0, its dialog opened at 10.3, the lines typed at 10.5 and 10.7, OK tapped at 11.0 and
        // Done at 11.5. The gaps leave time for each screen to appear before the next tap aims at
        // it.
        const double t = 0.5 + kRoundSeconds * static_cast<double>(i);
        session.push_back({{"at", t}, {"tap", "BottomUI/IntroButton"}});
        session.push_back({{"at", t + 1.5}, {"tap", ui + "Options/" + r.intro}});
        if (r.first) {
            session.push_back({{"at", t + 1.8}, {"tap", ui + "Previews/" + r.intro + "/EditButton"}});
            session.push_back({{"at", t + 2.0}, {"type", ui + "Dialog/Rows/Row1/Input"}, {"text", r.first}});
            if (r.second)
                session.push_back({{"at", t + 2.2}, {"type", ui + "Dialog/Rows/Row2/Input"}, {"text", r.second}});
            session.push_back({{"at", t + 2.5}, {"tap", ui + "Dialog/OK"}});
        }
        session.push_back({{"at", t + kDoneAt}, {"tap", ui + "Done"}});
    }
    return session;
}

TEST(IntroSession, EachIntroChosenAndWrittenInTheIntroScenePlaysOnTheEditScreenAndCloses)
{
    const std::string dir = testing::TempFolder("intro_session");
    std::ofstream(dir + "/launch.json")
        << R"({"themeType": "inApp", "transitionThemeName": "Love", "profileName": ""})";
    std::ofstream(dir + "/session.json") << Session().dump();
    testing::LogCapture log;
    HeadlessOptions options;
    options.launchPath = dir + "/launch.json";
    options.sessionPath = dir + "/session.json";
    options.assetDirectory = DefaultAssetDirectory();
    std::string error;
    auto run = Headless::Start(options, error);
    ASSERT_NE(run, nullptr) << error;
    engine::Engine& engine = run->Engine();
    for (size_t i = 0; i < std::size(kRounds); ++i) {
        const Round& r = kRounds[i];
        SCOPED_TRACE(r.intro);
        const double start = 0.5 + kRoundSeconds * static_cast<double>(i);
        // RunSeconds takes a length, so the target time has the engine's own clock taken off it;
        // small overruns then do not add up over the rounds. The target is one second after Done,
        // enough to be back on the edit screen.
        run->RunSeconds(start + kDoneAt + 1.0 - engine.TimeSinceStart());
        EXPECT_EQ(engine.FindScene("IntroScene"), nullptr) << "left the intro scene";
        const engine::GameObject* intro = engine.FindScene("EditScene")->Find(std::string("IntroUI/") + r.intro);
        ASSERT_NE(intro, nullptr);
        EXPECT_TRUE(intro->ActiveInHierarchy()) << "the chosen intro plays on the edit screen";
        EXPECT_TRUE(log.Contains(std::string("YYYY ") + r.intro));
        const engine::GameObject* holder = intro->Find("BG/TextAround");
        if (r.first) { // typing stops at twelve characters in the first line.
            // The row of W's is longer than the limit and is expected cut to 12; the other first
            // lines are compared whole, as npos takes the full string.
            const std::string first =
                std::string(r.first).substr(0, std::string(r.first).starts_with("WWW") ? 12 : std::string::npos);
            EXPECT_EQ(holder->Find("Text")->GetComponent<engine::RichText>()->text, first);
            if (r.second) {
                EXPECT_EQ(holder->Find("Text1")->GetComponent<engine::RichText>()->text, r.second);
            }
        } else {
            EXPECT_EQ(holder, nullptr);
        }
        // This ends at 8.5 s into the round, which is 0.5 s after the next round has tapped the
        // intro button but 1 s before it picks its intro, so the next choice cannot affect this
        // check.
        run->RunSeconds(4.5);
        EXPECT_FALSE(intro->ActiveSelf()) << "the intro has closed";
    }
}

} // namespace
} // namespace zorvane::app
