/*
 * Checks how a session, a JSON array of timed entries, is parsed and then played into an engine.
 * The table cases hand bad entries to ParseSession and compare the whole error text. The player
 * tests share a fixture whose constructor loads a small scene; Play parses a script, calls
 * SessionPlayer before each engine step and passes it a time counted at 30 frames a second. A
 * Listener component in that scene records what reaches it, prefixed with the frame number, and
 * the tests compare this record, the input field's text or the captured standard error.
 */
#include "app/Session.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Widgets.hpp"
#include "support/LogCapture.hpp"
#include "support/World.hpp"

#include <gtest/gtest.h>

namespace zorvane::app {
namespace {

struct BadSession {
    // Becomes the end of the test's name, so gtest needs it unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* json;
    // Compared as a whole, so a change of wording in the parser fails the case.
    const char* error;
};

class SessionRejects : public ::testing::TestWithParam<BadSession> {};

TEST_P(SessionRejects, BeforeTheRunWithTheEntryIndex)
{
    std::string error;
    // The JSON must be well formed even in a bad case: json::parse throws on a syntax error before
    // ParseSession is reached.
    EXPECT_FALSE(ParseSession(nlohmann::json::parse(GetParam().json), "s.json", error));
    EXPECT_EQ(error, GetParam().error);
}

// Entry numbers count from 0. The large numbers each aim at a narrowing conversion: 4294967297 is
// 2^32 + 1, which cut to 32 bits would be 1 and pass as a frame count; 1e20 is beyond 64-bit
// integers; 1e300 and -1e39 are beyond what a float holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionRejects,
    ::testing::Values(
        BadSession{"NotAnArray", R"({"at": 1})", "session file s.json: expected a JSON array of entries"},
        BadSession{"NoTime", R"([{"tap": "A/B"}])", "session file s.json: entry 0 needs \"at\": seconds >= 0"},
        BadSession{"EarlierThanTheOneBefore", R"([{"at": 1, "tap": "A"}, {"at": 0.5, "tap": "A"}])",
                   "session file s.json: entry 1 is earlier than the one before"},
        BadSession{"CallWithoutADot", R"([{"at": 1, "call": "NoDot"}])",
                   "session file s.json: entry 0 \"call\" must be \"Type.Operation\""},
        BadSession{"KeyOtherThanBack", R"([{"at": 1, "key": "home"}])",
                   "session file s.json: entry 0 \"key\" must be \"back\""},
        BadSession{"TouchPhaseUnknown", R"([{"at": 1, "touch": {"phase": "hover", "x": 1, "y": 2}}])",
                   "session file s.json: entry 0 \"touch\" needs \"phase\" (began, moved, ended), \"x\" and \"y\""},
        BadSession{"FramesText", R"([{"at": 1, "key": "back", "frames": "x"}])",
                   "session file s.json: entry 0 \"frames\" must be a whole number from 1 to 36000"},
        BadSession{"FramesHuge", R"([{"at": 1, "key": "back", "frames": 1e20}])",
                   "session file s.json: entry 0 \"frames\" must be a whole number from 1 to 36000"},
        BadSession{"FramesWrapping", R"([{"at": 1, "key": "back", "frames": 4294967297}])",
                   "session file s.json: entry 0 \"frames\" must be a whole number from 1 to 36000"},
        BadSession{"AtEndless", R"([{"at": 1e9, "scroll": 5}])",
                   "session file s.json: entry 0 \"at\" must be between 0 and 3600"},
        BadSession{"TouchFarOff", R"([{"at": 1, "touch": {"phase": "began", "x": 1e300, "y": 2}}])",
                   "session file s.json: entry 0 touch \"x\" must be between -100000 and 100000"},
        BadSession{"ScrollHuge", R"([{"at": 1, "scroll": -1e39}])",
                   "session file s.json: entry 0 \"scroll\" must be between -100000 and 100000"},
        BadSession{"NoAction", R"([{"at": 1, "jump": true}])",
                   "session file s.json: entry 0 needs one of \"message\", \"call\", "
                   "\"tap\", \"type\", \"key\", \"touch\", \"scroll\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Notes what reaches it: calls with their text, and each frame's input.
class Listener : public engine::Behaviour {
public:
    std::vector<std::string> seen;
    void Note(const std::string& text) { seen.push_back(std::to_string(engine::Time::FrameCount()) + " " + text); }
    void Ping() { seen.push_back(std::to_string(engine::Time::FrameCount()) + " ping"); }
    void Update() override
    {
        // True in each frame in which the key is held, so a press over two frames leaves two
        // lines.
        if (engine::Input::GetKey(engine::Key::Escape))
            seen.push_back(std::to_string(engine::Time::FrameCount()) + " back");
        for (const auto& t : engine::Input::Touches())
            seen.push_back(std::to_string(engine::Time::FrameCount()) + " touch " + engine::FormatFloat(t.position.x));
    }
};

class SessionPlayerTest : public ::testing::Test {
protected:
    SessionPlayerTest()
    {
        // Registered before the scene below is loaded, since that scene names the type and its
        // Ping operation.
        engine::Registry::Define<Listener>("Listener").Op("Note", &Listener::Note).Op("Ping", &Listener::Ping);
        // A tap on UI/Go shows up in the record as a ping, because the button's onClick calls Ping
        // on L.
        world.Load(R"({"name": "S", "objects": [
            {"name": "L", "components": [{"type": "Listener"}]},
            {"name": "UI", "children": [{"name": "Go", "components": [{"type": "Button", "fields": {"onClick": [
                {"target": "L", "component": "Listener", "operation": "Ping"}]}}]},
                {"name": "Field", "components": [{"type": "InputField"}]}]}]})");
        listener = world.Object("L").GetComponent<Listener>();
    }
    // Returns void because ASSERT_TRUE needs it. A script that fails to parse ends Play alone; the
    // calling test still goes on to its own checks.
    void Play(const char* json, int frames)
    {
        std::string error;
        auto entries = ParseSession(nlohmann::json::parse(json), "s", error);
        ASSERT_TRUE(entries) << error;
        // A new player for each call: script times start again at 0, while the world and its text
        // carry over from an earlier Play.
        SessionPlayer player(std::move(*entries));
        for (int f = 0; f < frames; ++f) {
            // Comes before Step so that the input is in place when Listener::Update runs in that
            // frame. 3 / 30.0 rounds to the same double as 0.1, so an entry at 0.1 falls due
            // exactly at f = 3, and 0.2 at f = 6.
            player.BeforeFrame(world.engine, f / 30.0);
            world.engine.Step();
        }
    }
    testing::World world;
    Listener* listener = nullptr;
};

TEST_F(SessionPlayerTest, DeliversEachEntryInTheFrameItIsDue)
{
    // Twelve frames cover f = 0 to 11; the last entry, at 0.3, is due at f = 9.
    Play(R"([{"at": 0.1, "message": {"object": "L", "operation": "Note", "text": "hello"}},
             {"at": 0.1, "call": "Listener.Note", "text": "called"},
             {"at": 0.2, "tap": "UI/Go"},
             {"at": 0.2, "key": "back", "frames": 2},
             {"at": 0.3, "touch": {"phase": "began", "x": 5, "y": 6}}])",
         12);
    EXPECT_EQ(listener->seen,
              (std::vector<std::string>{"3 hello", "3 called", "6 ping", "6 back", "7 back", "9 touch 5"}));
}

TEST_F(SessionPlayerTest, UnknownTargetsAreReportedAndSkipped)
{
    ::testing::internal::CaptureStderr();
    // The last entry is valid and due at the same time as the four bad ones, which shows that a
    // skipped entry doesn't stop those after it.
    Play(R"([{"at": 0, "message": {"object": "Nobody", "operation": "Note", "text": "x"}},
             {"at": 0, "call": "Listener.Missing"},
             {"at": 0, "call": "Ghost.Note"},
             {"at": 0, "tap": "UI/Nothing"},
             {"at": 0, "message": {"object": "L", "operation": "Note", "text": "still runs"}}])",
         2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("session entry 0: no active object named 'Nobody'; skipped"), std::string::npos);
    EXPECT_NE(err.find("session entry 1: Listener has no operation 'Missing'; skipped"), std::string::npos);
    EXPECT_NE(err.find("session entry 2: no live Ghost; skipped"), std::string::npos);
    EXPECT_NE(err.find("session entry 3: no button at 'UI/Nothing'; skipped"), std::string::npos);
    EXPECT_EQ(listener->seen, (std::vector<std::string>{"0 still runs"}));
}

TEST_F(SessionPlayerTest, TypingReplacesTheTextUpToTheLimitAndKeepsUnicode)
{
    auto* field = world.Object("UI/Field").GetComponent<engine::InputField>();
    field->SetText("old text that is longer than the limit");
    field->SetCharacterLimit(12);
    // A letter counts together with its attached signs: 3 in the first word, 1 in the second, 5 in
    // the third and 3 spaces make 12, so the cake would be the thirteenth.
    Play(R"([{"at": 0, "type": "UI/Field", "text": "प्रिया का जन्मदिन 🎂"}])", 2);
    // Twelve whole characters typed (vowel signs stay on their letters); the cake is refused.
    EXPECT_EQ(field->Text(), "प्रिया का जन्मदिन ");
    // Zero doesn't mean that nothing may be typed: all eleven characters below are accepted.
    field->SetCharacterLimit(0);
    Play(R"([{"at": 0, "type": "UI/Field", "text": "Happy 🎂 day"}])", 2);
    EXPECT_EQ(field->Text(), "Happy 🎂 day");
}

TEST_F(SessionPlayerTest, TypingIntoWhatIsNotAShownFieldIsReported)
{
    ::testing::internal::CaptureStderr();
    // The hidden field is still found by its path, so it gets a different message from UI/Go,
    // which has no input field at all.
    world.Object("UI/Field").SetActive(false);
    Play(R"([{"at": 0, "type": "UI/Go", "text": "x"}, {"at": 0, "type": "UI/Field", "text": "x"}])", 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("session entry 0: no input field at 'UI/Go'; skipped"), std::string::npos) << err;
    EXPECT_NE(err.find("session entry 1: the input field at 'UI/Field' is not shown; skipped"), std::string::npos);
    std::string error;
    // A missing text is refused while parsing, so such a script never reaches the player.
    EXPECT_FALSE(ParseSession(nlohmann::json::parse(R"([{"at": 0, "type": "UI/Field"}])"), "s", error));
    EXPECT_EQ(error, "session file s: entry 0 \"type\" needs the \"text\" to type");
}

} // namespace
} // namespace zorvane::app
