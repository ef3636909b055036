/*
 * Drives the app without a window through scripted taps and typing, then looks at its scenes, its
 * log and its rendered frames. The first test plays a timed session built from a table of rounds,
 * and walks the same table to check each round just after it leaves the intro scene and again once
 * the intro should be over. The script and the checks share the round length and the time of the
 * Done tap, so those constants must change together with the waits in the test. The second test
 * compares pixels around the chooser's preview frame before and during the confetti.
 */
#include "app/Headless.hpp"
#include "engine/render/RenderCamera.hpp"
#include "engine/render/UiPointer.hpp"
#include "engine/ui/Widgets.hpp"
#include "support/Fixtures.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace zorvane::app {
namespace {

using nlohmann::json;

struct Round {
    const char* intro;
    const char* first;  // null: the intro has no text, so no editing
    const char* second; // null: a one-line intro
};

// Each intro appears once, which the log check in the test relies on. Between them the rounds
// cover two lines, one line and none, text outside ASCII, an ampersand, and a first line that is
// too long to be typed whole.
constexpr Round kRounds[] = {
    {"ClassicTheme", "Our Story", "Summer 2026"},
    {"NeonHeartTheme", "प्यार ❤️", nullptr},
    {"TravelTheme", nullptr, nullptr},
    {"ConfettiTheme", "Hooray!", "शुभ जन्मदिन 🎉"},
    {"FeatherTheme", "WWWWWWWWWWWWWW", "Anna & Raj"},
};
// Rounds start at 0.5, 8.5, 16.5, 24.5 and 32.5 seconds. A round's last tap comes 3 seconds in,
// which leaves 5 seconds for the intro to play and close before the next round begins.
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
        const double t = 0.5 + kRoundSeconds * static_cast<double>(i);
        session.push_back({{"at", t}, {"tap", "BottomUI/IntroButton"}});
        // The option belongs to the intro scene, which the tap before it opens, so the wait gives
        // that scene time to appear.
        session.push_back({{"at", t + 1.5}, {"tap", ui + "Options/" + r.intro}});
        if (r.first) {
            session.push_back({{"at", t + 1.8}, {"tap", ui + "Previews/" + r.intro + "/EditButton"}});
            session.push_back({{"at", t + 2.0}, {"type", ui + "Dialog/Rows/Row1/Input"}, {"text", r.first}});
            if (r.second)
                session.push_back({{"at", t + 2.2}, {"type", ui + "Dialog/Rows/Row2/Input"}, {"text", r.second}});
            // The dialog is confirmed only after both lines are typed, and half a second before
            // Done leaves the scene.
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
        // Runs up to a point on the session's clock rather than for a fixed time, so the rounds
        // cannot drift apart from the script. The first round stops at 0.5 + 3 + 1 = 4.5 seconds;
        // the second begins its wait at 9.0 and runs 3.5 seconds, to 12.5.
        run->RunSeconds(start + kDoneAt + 1.0 - engine.TimeSinceStart());
        EXPECT_EQ(engine.FindScene("IntroScene"), nullptr) << "left the intro scene";
        const engine::GameObject* intro = engine.FindScene("EditScene")->Find(std::string("IntroUI/") + r.intro);
        ASSERT_NE(intro, nullptr);
        EXPECT_TRUE(intro->ActiveInHierarchy()) << "the chosen intro plays on the edit screen";
        // The log is kept over all rounds, but as no intro is repeated, a line from an earlier
        // round cannot satisfy this check.
        EXPECT_TRUE(log.Contains(std::string("YYYY ") + r.intro));
        const engine::GameObject* holder = intro->Find("BG/TextAround");
        if (r.first) { // typing stops at twelve characters in the first line.
            // substr counts bytes, which equals characters for the row of Ws. The other lines are
            // compared whole, so no multi-byte letter or emoji is cut in two.
            const std::string first =
                std::string(r.first).substr(0, std::string(r.first).starts_with("WWW") ? 12 : std::string::npos);
            EXPECT_EQ(holder->Find("Text")->GetComponent<engine::RichText>()->text, first);
            if (r.second) {
                EXPECT_EQ(holder->Find("Text1")->GetComponent<engine::RichText>()->text, r.second);
            }
        } else {
            EXPECT_EQ(holder, nullptr);
        }
        // Ends 8.5 seconds after the round's start, half a second past the next round's first tap:
        // 9.0 against 8.5 for the first round. The next wait allows for this by subtracting the
        // time already run.
        run->RunSeconds(4.5);
        EXPECT_FALSE(intro->ActiveSelf()) << "the intro has closed";
    }
}

// The intro chooser plays the picked intro in a small frame: its confetti flies to the frame's
// edges and is cut there, so the chooser around the frame stays as it was.
TEST(IntroChooser, KeepsTheConfettiInsideItsPreviewFrame)
{
    const std::string dir = testing::TempFolder("intro_chooser");
    std::ofstream(dir + "/launch.json")
        << R"({"themeType": "inApp", "transitionThemeName": "Love", "profileName": ""})";
    std::ofstream(dir + "/session.json") << json::array({{{"at", 0.5}, {"tap", "BottomUI/IntroButton"}},
                                                         {{"at", 2.5}, {"tap", "IntroSceneUI/Options/ConfettiTheme"}}})
                                                .dump();
    testing::LogCapture log;
    HeadlessOptions options;
    options.launchPath = dir + "/launch.json";
    options.sessionPath = dir + "/session.json";
    options.assetDirectory = DefaultAssetDirectory();
    std::string error;
    auto run = Headless::Start(options, error);
    ASSERT_NE(run, nullptr) << error;
    // Stops at the moment the confetti option is tapped; running further could put flying pieces
    // into the reference frame.
    run->RunSeconds(2.5);
    const engine::Camera* camera = engine::FindMainCamera(run->Engine());
    const engine::GameObject* card = run->Engine().FindScene("IntroScene")->Find("IntroSceneUI/Previews/Card");
    ASSERT_TRUE(camera && card);
    // The rectangle is asked for at the same 720x1280 size as the frames rendered below, so its
    // numbers serve directly as pixel positions.
    const auto rect = engine::ScreenRectOf(*camera, 720, 1280, *card);
    ASSERT_TRUE(rect);
    const int left = static_cast<int>(rect->centre.x - rect->size.x / 2), right = left + static_cast<int>(rect->size.x);
    const int top = static_cast<int>(rect->centre.y - rect->size.y / 2), bottom = top + static_cast<int>(rect->size.y);
    // The columns beside the card, the whole card's height, before the confetti flies.
    const auto besideCard = [&](const platform::RgbaImage& frame) {
        // Collects two strips 60 pixels wide, one ending at the card's left edge and one starting
        // at its right edge. Alpha is left out.
        std::vector<uint8_t> pixels;
        for (int y = top; y < bottom; ++y)
            for (const int x0 : {left - 60, right})
                for (int x = x0; x < x0 + 60; ++x)
                    for (int c = 0; c < 3; ++c)
                        pixels.push_back(frame.pixels[(static_cast<size_t>(y) * 720 + x) * 4 + c]);
        return pixels;
    };
    const std::vector<uint8_t> before = besideCard(engine::RenderCamera(run->Engine(), *camera, 720, 1280));
    // The strips would also stay unchanged if the scene had no confetti preview at all, so its
    // presence is checked first.
    EXPECT_TRUE(run->Engine().FindScene("IntroScene")->Find("IntroSceneUI/Previews/ConfettiTheme"));
    // Twelve steps of 0.15 seconds follow the confetti for 1.8 seconds, from 2.5 to about 4.3 on
    // the engine's clock. Comparing at each step catches a piece that crosses the edge only
    // briefly.
    for (int step = 0; step < 12; ++step) {
        run->RunSeconds(0.15);
        SCOPED_TRACE(run->Engine().TimeSinceStart());
        const platform::RgbaImage frame = engine::RenderCamera(run->Engine(), *camera, 720, 1280);
        EXPECT_EQ(besideCard(frame), before) << "something drawn beside the intro's frame";
    }
}

} // namespace
} // namespace zorvane::app
