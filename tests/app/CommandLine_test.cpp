/*
 * Runs the zorvane command with many argument lists and checks what a person at a terminal would
 * meet: the exit code, the result on standard output and the message on standard error. The tests
 * of `make`, and the one of `beats` with a picture for a song, share one set of input files that
 * MakeInputs writes on first use. Commands that render start from a small launch file, and their
 * log is looked for apart from their result. The last test calls the name matching directly, using
 * the theme, effect and intro lists, and checks that no two typed names in a list collide.
 */
#include "app/Headless.hpp"
#include "app/MakeCommand.hpp"
#include "app/NameMatch.hpp"
#include "support/AudioFixtures.hpp"
#include "support/Fixtures.hpp"
#include "support/RunCommand.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace zorvane::app {
namespace {

using testing::RunZorvane;

// Paths only. The field other names a file that already exists, used to show that an output is not
// replaced without --force.
struct Inputs {
    std::string dir, song, photo, other;
};

// The static local is filled on the first call and then shared by the tests in this process, so a
// test must leave these files as they are.
const Inputs& MakeInputs()
{
    static const Inputs inputs = [] {
        Inputs in;
        in.dir = testing::TempFolder("cli-inputs");
        std::string error;
        // A failed write leaves the path empty, which the usage test checks before it relies on
        // the song.
        in.song = testing::WriteAudioFixture(in.dir, "song", testing::ToneAudio(44100, {440.0, 660.0}, 2.0),
                                             platform::AudioFileFormat::Wav, error)
                      .value_or("");
        in.photo = in.dir + "/photo.png";
        // The largest products are 63 * 4 = 252 and 47 * 5 = 235, so both fit in a uint8_t without
        // wrapping.
        testing::WritePng(in.photo, 64, 48, [](int x, int y) {
            return testing::Rgba{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 5), 90, 255};
        });
        in.other = in.dir + "/taken.mp4";
        std::ofstream(in.other) << "a video made before";
        // Has a picture's extension but no picture in it, so refusing it takes a look at the
        // content. Its case puts a good photo first, and the message must still name this one.
        std::ofstream(in.dir + "/text.png") << "not a picture";
        return in;
    }();
    return inputs;
}

TEST(CommandLine, UsageErrorsExitTwoWithOneLineAndAHint)
{
    const Inputs& in = MakeInputs();
    ASSERT_FALSE(in.song.empty());
    struct Case {
        std::vector<std::string> arguments;
        // A part of the error line, not the whole of it, so a case pins only the words that matter
        // to it.
        std::string message;
    };
    // The Hindi greeting counts as 4 characters, a space, 3 more, a space, one emoji, a space, the
    // family emoji as one, and "!", which makes 13, one over the limit of 12. Among the sizes,
    // 1080x2340 is portrait but not 9:16, while 4320x7680 is exactly 9:16 and is refused all the
    // same, with a message about --width.
    const Case cases[] = {
        {{"foo"}, "unknown command 'foo'"},
        {{}, "no command given"},
        {{"make", "--bogus"}, "--bogus. Run 'zorvane make --help'"},
        {{"make"}, "make needs a SONG and at least one PHOTO"},
        {{"make", in.song}, "make needs a SONG and at least one PHOTO"},
        {{"make", in.dir + "/absent.mp3", in.photo}, "song " + in.dir + "/absent.mp3: no such file"},
        {{"make", in.photo, in.photo}, "song " + in.photo + ": not a song file"},
        {{"make", in.song, in.dir + "/absent.png"}, "photo " + in.dir + "/absent.png"},
        {{"make", in.song, in.photo, in.dir + "/text.png"}, "photo " + in.dir + "/text.png"},
        {{"make", in.song, in.dir + "/a?b.png"}, "a path with '?' cannot be handed over"},
        {{"make", in.song, in.photo, "--theme", "Lovely Snow"}, "unknown theme 'Lovely Snow' (zorvane make --list"},
        {{"make", in.song, in.photo, "--intro", "disco", "--text1", "Hi"}, "unknown intro 'disco'"},
        {{"make", in.song, in.photo, "--text1", "Hi"}, "they need --intro NAME"},
        {{"make", in.song, in.photo, "--intro", "classic"}, "the classic intro needs its first line: --text1"},
        // What an intro cannot show is refused, not dropped: travel has no text, neon heart one line.
        {{"make", in.song, in.photo, "--intro", "travel", "--text1", "Hi"}, "the travel intro shows no text"},
        {{"make", in.song, in.photo, "--intro", "neon heart", "--text1", "Hi", "--text2", "You"},
         "the neon heart intro has one line: leave out --text2"},
        // The first line's limit counts whole characters: a vowel sign or an emoji sequence is one.
        {{"make", in.song, in.photo, "--intro", "classic", "--text1", "Happy Birthday Anya"},
         "--text1 has 19 characters; an intro's first line holds at most 12: shorten --text1"},
        {{"make", in.song, in.photo, "--intro", "classic", "--text1",
          "नमस्ते दुनिया 🎉 👨‍👩‍👧!"},
         "--text1 has 13 characters"},
        {{"make", in.song, in.photo, "--width", "0"}, "--width"},
        {{"make", in.song, in.photo, "--encoder", "h265"}, "--encoder: h265 not in {"},
        {{"make", in.song, in.photo, "--width", "1280", "--height", "720"}, "the video is 9:16 portrait"},
        {{"make", in.song, in.photo, "--width", "1080", "--height", "2340"}, "the video is 9:16 portrait"},
        {{"make", in.song, in.photo, "--width", "4320", "--height", "7680"}, "--width"},
        {{"make", in.song, in.photo, "--width", "abc"}, "--width: abc must be a whole number"},
        {{"make", in.song, in.photo, "-o", in.other}, in.other + " exists (--force replaces it)"},
        {{"make", in.song, in.photo, "-o", in.dir}, "is a folder"},
        {{"make", in.song, in.photo, "-o", in.dir + "/absent/v.mp4"}, "is not there or cannot be written"},
        {{"render"}, "--launch is required. Run 'zorvane render --help'"},
        {{"render", "--launch", in.dir + "/absent.json"}, "absent.json"},
    };
    for (const Case& c : cases) {
        const auto result = RunZorvane(c.arguments);
        std::string shown;
        // Joins the arguments into a label, so a failure shows which command line it came from.
        for (const std::string& a : c.arguments) shown += a + " ";
        EXPECT_EQ(result.exitCode, 2) << shown << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << shown << "\n" << result.err;
        // Exactly one newline means one finished line: the hint must share the line with the
        // error, and no usage text may follow.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << shown << "\n" << result.err;
        EXPECT_EQ(result.out, "") << shown;
    }
    // A refused render made no log file where it was run.
    EXPECT_FALSE(std::filesystem::exists("zorvane.log"));
    // Nothing was written over or beside the file that was there.
    std::ifstream taken(in.other);
    // Reads the file to its end without skipping white space, so any change to the content shows.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(taken), {}), "a video made before");
}

TEST(CommandLine, VersionHelpAndListExitZero)
{
    const auto version = RunZorvane({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The whole output is compared, so --version may print nothing besides the number and a
    // newline.
    EXPECT_EQ(version.out, std::string(ZORVANE_VERSION) + "\n");
    const auto help = RunZorvane({"make", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--no-watermark"), std::string::npos);
    const auto list = RunZorvane({"make", "--list"});
    EXPECT_EQ(list.exitCode, 0);
    // The names come from more than one list: Lovely Rain is a theme, Black & White an effect and
    // ClassicTheme an intro, which is shown with the short form (classic) that a person can type.
    for (const char* name : {"Lovely Rain", "Baby Balloons", "Black & White", "Rainbow", "ClassicTheme", "(classic)"})
        EXPECT_NE(list.out.find(name), std::string::npos) << name;
}

// Help names the command as a person types it, never where this build put the binary or its assets.
TEST(CommandLine, HelpShowsNoBuildPaths)
{
    for (const char* command :
         {"make", "render", "run", "preview", "snapshot", "locate", "beats", "themes", "intros"}) {
        // Adds the command's name to any failure in this pass of the loop.
        SCOPED_TRACE(command);
        const auto help = RunZorvane({command, "--help"});
        EXPECT_EQ(help.exitCode, 0);
        // Help goes to standard output, and its usage line must start with the bare program name,
        // not the path it was started by.
        EXPECT_NE(help.out.find(std::string("Usage: zorvane ") + command), std::string::npos) << help.out;
        EXPECT_EQ(help.out.find(ZORVANE_BINARY_DIR), std::string::npos) << help.out;
        EXPECT_EQ(help.out.find(ZORVANE_ASSET_DIR), std::string::npos) << help.out;
    }
}

// The commands that print a result print only that on standard output; the module's log goes to a
// file, as render's does, and `beats` reports a song that does not decode in our words alone.
TEST(CommandLine, ResultCommandsPrintOnlyTheirResult)
{
    const Inputs& in = MakeInputs();
    const std::string dir = testing::TempFolder("cli-results");
    const std::string launch = dir + "/launch.json";
    // The temporary stream closes at the end of the statement, so the launch file is complete
    // before the first command reads it.
    std::ofstream(launch) << R"({"themeType": "inApp", "transitionThemeName": "Lovely Rain", "profileName": "Ann"})";
    // A file that is not there reads as an empty string, so a log that was never written fails the
    // search for the module's line.
    const auto logOf = [](const std::string& path) {
        std::ifstream file(path);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    // Serves as the mark of the module's log: the tests look for it in the log file, or on
    // standard error with --verbose. It ends in inApp, the themeType of the launch file above.
    constexpr const char* kModuleLine = "theme controller type inApp";

    // No --log is given here, so the log is expected at the picture's path with .log in place of
    // .png.
    const auto snapshot = RunZorvane({"snapshot", "--launch", launch, "--at", "0.5", "-o", dir + "/frame.png"});
    EXPECT_EQ(snapshot.exitCode, 0) << snapshot.err;
    EXPECT_EQ(snapshot.out, "");
    EXPECT_EQ(snapshot.err, "");
    EXPECT_NE(logOf(dir + "/frame.log").find(kModuleLine), std::string::npos) << "the log beside the picture";

    const auto locate = RunZorvane({"locate", "--launch", launch, "--at", "0.5", "--log", dir + "/locate.log",
                                    "BottomUI/SaveButton", "BottomUI/ThemesButton"});
    EXPECT_EQ(locate.exitCode, 0) << locate.err;
    EXPECT_TRUE(locate.out.starts_with("BottomUI/SaveButton ")) << locate.out;
    // One line for each of the two objects asked for, and nothing else.
    EXPECT_EQ(std::count(locate.out.begin(), locate.out.end(), '\n'), 2) << locate.out;
    // The leading newline makes the name start a line, so the second object comes after the first,
    // in the order asked.
    EXPECT_NE(locate.out.find("\nBottomUI/ThemesButton "), std::string::npos) << locate.out;
    EXPECT_NE(logOf(dir + "/locate.log").find(kModuleLine), std::string::npos);

    // With --verbose the log moves to standard error, and standard output must still begin with
    // the result itself.
    const auto verbose = RunZorvane({"locate", "--launch", launch, "--at", "0.5", "--verbose", "BottomUI/SaveButton"});
    EXPECT_TRUE(verbose.out.starts_with("BottomUI/SaveButton ")) << verbose.out;
    EXPECT_NE(verbose.err.find(kModuleLine), std::string::npos) << "--verbose: the log on standard error";

    // A picture stands in the song's place, so the file exists but has no audio to decode.
    const auto beats = RunZorvane({"beats", in.photo});
    EXPECT_EQ(beats.exitCode, 2);
    EXPECT_EQ(beats.out, "");
    EXPECT_TRUE(beats.err.starts_with("zorvane: song " + in.photo)) << beats.err;
    EXPECT_EQ(std::count(beats.err.begin(), beats.err.end(), '\n'), 1) << beats.err;
}

TEST(NameMatch, NamesMatchInAnyLetterCaseAndSpacingButNotByPrefix)
{
    std::vector<NamedChoice> themes;
    // Themes get no aliases, so each can be reached only by its own name; an effect may have
    // further names that lead to it.
    for (const std::string& name : ThemeNames()) themes.push_back({name, {}});
    const std::vector<NamedChoice> effects = EffectNameChoices(EffectLabels(DefaultAssetDirectory()));
    struct Case {
        // A reference, so the lists are not copied for each case. They must outlive the loop: two
        // are locals of this test, and IntroChoices returns a reference, as taking its address
        // below requires.
        const std::vector<NamedChoice>& choices;
        std::string asked;
        std::optional<std::string> name;
    };
    // A hyphen, doubled spaces and spaces at the ends make no difference, but a whole name must
    // match: "love" finds Love and "Lovely" finds nothing, though Lovely Rain begins with it. A
    // match by another name returns the choice's main name, as "Vibration Magic" gives Vibration.
    // Intros match with or without the ending Theme.
    for (const Case& c : {
             Case{themes, "lovely rain", "Lovely Rain"},
             Case{themes, "LOVELY-RAIN", "Lovely Rain"},
             Case{themes, "  Taj  Mahal ", "Taj Mahal"},
             Case{themes, "baby", "Baby"},
             Case{themes, "Baby Balloons", "Baby Balloons"},
             Case{themes, "love", "Love"},
             Case{themes, "Lovely", std::nullopt},
             Case{themes, "", std::nullopt},
             Case{effects, "black & white", "Black & White"},
             Case{effects, "b&w zoom", "B&W Zoom"},
             Case{effects, "GOLD", "Gold"},
             Case{effects, "Vibration Magic", "Vibration"},
             Case{effects, "Lightening Bolt", "Lightning"},
             Case{effects, "Lightning", "Lightning"},
             Case{IntroChoices(), "classic", "ClassicTheme"},
             Case{IntroChoices(), "Neon Heart", "NeonHeartTheme"},
             Case{IntroChoices(), "featherTHEME", "FeatherTheme"},
             Case{IntroChoices(), "none", std::nullopt},
         })
        EXPECT_EQ(MatchName(c.asked, c.choices), c.name) << "'" << c.asked << "'";
    // No two names a person may type fold to the same key, so every name reaches its own choice.
    for (const std::vector<NamedChoice>* choices :
         std::vector<const std::vector<NamedChoice>*>{&themes, &effects, &IntroChoices()}) {
        // The set keeps one copy of equal keys, while names counts each name and alias. If two of
        // them fold to the same key, the set ends up smaller and the comparison fails, even when
        // both belong to one choice.
        std::set<std::string> keys;
        size_t names = 0;
        for (const NamedChoice& choice : *choices) {
            keys.insert(NameKey(choice.name));
            for (const std::string& alias : choice.aliases) keys.insert(NameKey(alias));
            names += 1 + choice.aliases.size();
        }
        EXPECT_EQ(keys.size(), names);
    }
    // These sizes are fixed on purpose: adding or removing an effect or a theme means changing the
    // number here as well.
    EXPECT_EQ(effects.size(), 20u);
    EXPECT_EQ(themes.size(), 17u);
}

} // namespace
} // namespace zorvane::app
