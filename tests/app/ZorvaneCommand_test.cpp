// Hostile inputs and faults through the `zorvane` executable itself: every case ends with a
// clear line and its exit code, never an abort or a hang, and loses no file that was there.
#include "app/Headless.hpp"
#include "app/ScreenMap.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/SpriteAssets.hpp"
#include "support/AudioFixtures.hpp"
#include "support/Fixtures.hpp"
#include "support/ImageFixtures.hpp"
#include "zorvane/ModuleTypes.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace zorvane::app {
namespace {

namespace fs = std::filesystem;

// A run that outlives this is taken for a hang: the alarm kills it and the case fails.
constexpr unsigned kHangSeconds = 120;

// A normal exit fills exitCode and leaves signal at 0; a death by signal does the reverse.
struct Outcome {
    int exitCode = -1; // -1 when ended by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

// Starts the command with its output in files under `folder`; fileSizeLimit 0: none.
pid_t Spawn(const std::vector<std::string>& args, const std::string& folder, rlim_t fileSizeLimit = 0)
{
    // The argument strings and the pointer list are built before the fork, because allocating
    // memory in the child isn't async-signal-safe.
    std::vector<std::string> all{ZORVANE_COMMAND};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers reach into the strings of all, which must not change from here until exec.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // O_TRUNC drops the output of an earlier run in the same folder. O_CLOEXEC closes this
    // descriptor at exec, while the copies made by dup2 don't carry the flag and stay open as 1
    // and 2.
    const int out = ::open((folder + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = ::open((folder + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t child = ::fork();
    // The alarm set here survives exec, so a hanging command dies of SIGALRM and shows up as a
    // signal in Outcome. If exec itself fails, the child ends with code 127.
    if (child == 0) { // only async-signal-safe calls until exec
        ::dup2(out, 1);
        ::dup2(err, 2);
        // The limit also survives exec and holds for each file the command writes, not for their
        // sum. A write past it fails with EFBIG, "File too large", unless the accompanying SIGXFSZ
        // kills the process first.
        if (fileSizeLimit) {
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::alarm(kHangSeconds);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out);
    ::close(err);
    // The command is still running at this point; the caller has to pass the pid to Wait, which
    // collects it.
    return child;
}

// Takes the same folder that was given to Spawn. The output is read after the process has ended,
// so its own writes are complete.
Outcome Wait(pid_t child, const std::string& folder)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    Outcome outcome;
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    outcome.out = testing::FileText(folder + "/stdout");
    outcome.err = testing::FileText(folder + "/stderr");
    return outcome;
}

// The captured output gets its own folder, so it doesn't show up in the folders whose contents the
// tests list.
Outcome RunZorvane(const std::vector<std::string>& args, rlim_t fileSizeLimit = 0)
{
    const std::string folder = testing::TempFolder("zorvane_output");
    return Wait(Spawn(args, folder, fileSizeLimit), folder);
}

// Generated inputs: a launch file with a real photo and song, FIFOs and odd files.
class Inputs {
public:
    explicit Inputs(const std::string& folder) : dir(testing::TempFolder(folder))
    {
        photo = dir + "/photo.png";
        // The largest red value is 63 * 4 = 252, which still fits a byte.
        testing::WritePng(photo, 64, 96, [](int x, int y) {
            return testing::Rgba{uint8_t(x * 4), uint8_t(y), 90, 255};
        });
        std::string error;
        // If the fixture can't be written, the error text is dropped and song is left empty.
        song = testing::WriteAudioFixture(dir, "song", testing::ToneAudio(44100, {440.0, 660.0}, 2.0),
                                          platform::AudioFileFormat::Wav, error)
                   .value_or("");
        // Opening a pipe for reading blocks until somebody writes to it, and nobody does here: a
        // command that opens it without checking first hangs until its alarm. The twin ending in
        // .png serves as an output path.
        fifo = dir + "/pipe";
        ::mkfifo(fifo.c_str(), 0600);
        ::mkfifo((fifo + ".png").c_str(), 0600);
        fs::create_directory(dir + "/folder");
        huge = dir + "/huge.png";
        // The header declares 900 megapixels, well over the limit of 100 quoted in the expected
        // message.
        testing::WriteBytes(huge, testing::PngDeclaringSize(30000, 30000));
        // Comes last because it needs the paths of the photo and the song. The audio value joins
        // the song's path, its name and its picture with question marks.
        launch = Launch("launch.json", photo, photo, song + "?Song?" + photo);
    }
    // The values go into the JSON text unescaped, so a quote or a backslash in one of them would
    // break the file.
    std::string Launch(const std::string& name, const std::string& image, const std::string& profile,
                       const std::string& audio) const
    {
        std::ofstream(dir + "/" + name) << R"({"themeType": "inApp", "profileName": "T", "downloadedImage": ")" << image
                                        << R"(", "profileImage": ")" << profile << R"(", "audioPath": ")" << audio
                                        << "\"}";
        return dir + "/" + name;
    }
    // Replaces a file of the same name, so the cases that share one Inputs each use a name of
    // their own, such as s1.json and s2.json.
    std::string Session(const std::string& name, const std::string& json) const
    {
        std::ofstream(dir + "/" + name) << json;
        return dir + "/" + name;
    }

    std::string dir, photo, song, fifo, huge, launch;
};

struct HostileCase {
    std::string name;
    // A function rather than a finished list: gtest builds the table before SetUpTestSuite has
    // created the files, so the paths aren't known yet.
    std::function<std::vector<std::string>(const Inputs&)> args;
    // Every case in the table below expects 2, the code for input that is refused.
    int exitCode;
    // May contain <fifo>, <dir> or <huge>, which the test replaces with the real paths before it
    // searches.
    std::string message; // on standard error, or standard output for `run` (the log)
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileInputs : public ::testing::TestWithParam<HostileCase> {
protected:
    // The files are made once and shared by all the cases, so a case must not spoil an input that
    // another one reads.
    static void SetUpTestSuite() { inputs = std::make_unique<Inputs>("hostile_table"); }
    static void TearDownTestSuite() { inputs.reset(); }
    static std::unique_ptr<Inputs> inputs;
};
std::unique_ptr<Inputs> HostileInputs::inputs;

TEST_P(HostileInputs, EndWithTheirCodeAndAClearLine)
{
    const HostileCase& c = GetParam();
    const std::vector<std::string> args = c.args(*inputs);
    const Outcome outcome = RunZorvane(args);
    EXPECT_EQ(outcome.signal, 0) << "killed by a signal (an abort or a hang)\n" << outcome.err;
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
    std::string message = c.message;
    // The paths are known only at run time. With the folder at /tmp/x, "<dir>/folder: not a
    // regular file" becomes "/tmp/x/folder: not a regular file". Each search starts again from the
    // beginning, so a token that occurs twice is replaced twice.
    for (const auto& [token, value] : {std::pair<std::string, std::string>{"<fifo>", inputs->fifo},
                                       {"<dir>", inputs->dir},
                                       {"<huge>", inputs->huge}})
        for (size_t at; (at = message.find(token)) != std::string::npos;) message.replace(at, token.size(), value);
    // A part of the output is enough, so the table can leave out the start or the end of a long
    // line.
    EXPECT_NE((outcome.err + outcome.out).find(message), std::string::npos)
        << "wanted: " << message << "\nstderr: " << outcome.err;
}

using Args = std::vector<std::string>;
const std::string kRange3600 = "must be between 0 and 3600";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, HostileInputs, ::testing::Values(
    HostileCase{"LaunchFifo", [](const Inputs& i) { return Args{"run", "--launch", i.fifo}; }, 2, "launch file <fifo>: not a regular file"},
    HostileCase{"LaunchFolder", [](const Inputs& i) { return Args{"run", "--launch", i.dir + "/folder"}; }, 2, "<dir>/folder: not a regular file"},
    HostileCase{"LaunchProcMem", [](const Inputs&) { return Args{"run", "--launch", "/proc/self/mem"}; }, 2, "launch file /proc/self/mem: cannot be read"},
    HostileCase{"SessionFifo", [](const Inputs& i) { return Args{"run", "--launch", i.launch, "--session", i.fifo}; }, 2, "session file <fifo>: not a regular file"},
    HostileCase{"SessionFramesText", [](const Inputs& i) { return Args{"run", "--launch", i.launch, "--session", i.Session("s1.json", R"([{"at": 1, "key": "back", "frames": "x"}])")}; }, 2, "entry 0 \"frames\" must be a whole number from 1 to 36000"},
    HostileCase{"SessionFramesHuge", [](const Inputs& i) { return Args{"run", "--launch", i.launch, "--session", i.Session("s2.json", R"([{"at": 1, "key": "back", "frames": 1e20}])")}; }, 2, "entry 0 \"frames\" must be a whole number"},
    HostileCase{"SessionFramesWrapping", [](const Inputs& i) { return Args{"run", "--launch", i.launch, "--session", i.Session("s3.json", R"([{"at": 1, "key": "back", "frames": 4294967297}])")}; }, 2, "entry 0 \"frames\" must be a whole number"},
    HostileCase{"SessionAtEndless", [](const Inputs& i) { return Args{"render", "--quiet", "-o", i.dir, "--launch", i.launch, "--session", i.Session("s6.json", R"([{"at": 1e9, "tap": "BottomUI/SaveButton"}])")}; }, 2, "entry 0 \"at\" " + kRange3600},
    HostileCase{"RenderLogFifo", [](const Inputs& i) { return Args{"render", "--quiet", "-o", i.dir, "--launch", i.launch, "--log", i.fifo}; }, 2, "log file <fifo> exists; the log never replaces a file"},
    HostileCase{"SnapshotHugeFrame", [](const Inputs& i) { return Args{"snapshot", "--launch", i.launch, "--at", "1", "--width", "100000", "--height", "100000", "-o", i.dir + "/f.png"}; }, 2, "--width: 100000 must be between 1 and 8192"},
    HostileCase{"SnapshotWidthAWord", [](const Inputs& i) { return Args{"snapshot", "--launch", i.launch, "--at", "1", "--width", "abc", "-o", i.dir + "/f.png"}; }, 2, "--width: abc must be a whole number"},
    HostileCase{"MakeWidthAWord", [](const Inputs& i) { return Args{"make", i.song, i.photo, "--width", "abc"}; }, 2, "--width: abc must be a whole number"},
    HostileCase{"MakeHeightAFraction", [](const Inputs& i) { return Args{"make", i.song, i.photo, "--height", "1280.5"}; }, 2, "--height: 1280.5 must be a whole number"},
    HostileCase{"SnapshotAtInfinity", [](const Inputs& i) { return Args{"snapshot", "--launch", i.launch, "--at", "inf", "-o", i.dir + "/f.png"}; }, 2, "--at: inf must be a finite number"},
    HostileCase{"SnapshotAtNan", [](const Inputs& i) { return Args{"snapshot", "--launch", i.launch, "--at", "nan", "-o", i.dir + "/f.png"}; }, 2, "--at: nan must be a finite number"},
    HostileCase{"SnapshotAtEndless", [](const Inputs& i) { return Args{"snapshot", "--launch", i.launch, "--at", "1e9", "-o", i.dir + "/f.png"}; }, 2, "--at: 1e9 " + kRange3600},
    HostileCase{"SnapshotOntoAFifo", [](const Inputs& i) { return Args{"snapshot", "--launch", i.launch, "--at", "0.1", "-o", i.fifo + ".png"}; }, 2, "cannot write '<fifo>.png': not a regular file; it is left as it is"},
    HostileCase{"RunSecondsNan", [](const Inputs& i) { return Args{"run", "--launch", i.launch, "--seconds", "nan"}; }, 2, "--seconds: nan must be a finite number"},
    HostileCase{"BandsFromDevZero", [](const Inputs&) { return Args{"beats", "--bands-csv", "/dev/zero"}; }, 2, "bands file /dev/zero: not a regular file"},
    HostileCase{"SongFifo", [](const Inputs& i) { return Args{"beats", i.fifo}; }, 2, "'<fifo>' is not a regular file"},
    HostileCase{"SongFolder", [](const Inputs& i) { return Args{"beats", i.dir}; }, 2, "'<dir>' is not a regular file"},
    HostileCase{"EffectsPhotoFifo", [](const Inputs& i) { return Args{"effects", i.fifo, "-o", i.dir + "/sheet.png"}; }, 2, "cannot read the photo '<fifo>': not a regular file"},
    HostileCase{"EffectsPhotoTooLarge", [](const Inputs& i) { return Args{"effects", i.huge, "-o", i.dir + "/sheet.png"}; }, 2, "cannot read the photo '<huge>': PNG: declares 30000x30000, over the 100-megapixel limit"},
    HostileCase{"EffectsOntoADevice", [](const Inputs& i) { return Args{"effects", i.photo, "-o", "/dev/full"}; }, 2, "cannot write '/dev/full': not a regular file"}),
    [](const auto& info) { return info.param.name; });
// clang-format on

// The module's own lines, each with its reason on the next, and the run goes on.
TEST(HostileRun, ALaunchOfFifosLogsEachFixedLineWithItsReason)
{
    const Inputs inputs("hostile_run");
    // The launch file itself is valid here and just the media it names are pipes. The run
    // therefore ends with 0, whereas a pipe given as the launch file ends with 2.
    const Outcome outcome =
        RunZorvane({"run", "--seconds", "1", "--launch",
                    inputs.Launch("l.json", inputs.fifo, inputs.fifo, inputs.fifo + "?S?" + inputs.fifo)});
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    // The line breaks are part of the search text, which pins the reason to the line right after
    // the fixed one.
    EXPECT_NE(outcome.out.find("Audio Error\nFile://" + inputs.fifo + ": not a regular file\n"), std::string::npos)
        << outcome.out;
    const std::string texture = "Couldn't load texture from " + inputs.fifo + "\nnot a regular file\n";
    size_t count = 0;
    // Moves on by the whole text after each match, so no match is counted twice.
    for (size_t at = 0; (at = outcome.out.find(texture, at)) != std::string::npos; at += texture.size()) ++count;
    EXPECT_EQ(count, 3u) << outcome.out; // photo, profile picture, song thumbnail
}

// The kill and disk-full cases: a render stopped at any moment leaves no file under a final
// name, and the next run in the folder removes what the stopped one left.
class RenderFaults : public ::testing::Test {
protected:
    // The output folder holds nothing but what the tests and the renders put there, since inputs
    // and logs live elsewhere. The exact folder listings below rely on that.
    RenderFaults()
        : inputs("render_inputs"),
          out(testing::TempFolder("render_faults")),
          logs(testing::TempFolder("render_logs"))
    {}
    // A save pressed at once: one photo gives 25 seconds and the end splash.
    // Each run its own log: a log never replaces a file.
    std::vector<std::string> Render(const std::string& log = "render.log") const
    {
        // The first tap opens the watermark dialog and the second, 0.1 seconds later, chooses an
        // answer in it, which starts the save.
        const std::string session =
            inputs.Session("save.json", "[{\"at\": 0, \"tap\": \"" + SaveButton() + "\"}, {\"at\": 0.1, \"tap\": \"" +
                                            ChoiceButton() + "\"}]");
        return {"render",         "--quiet",  "-o",          out,         "--log",
                logs + "/" + log, "--launch", inputs.launch, "--session", session};
    }
    static std::string SaveButton() { return Button("OpenWatermarkDialog"); }
    static std::string ChoiceButton() { return Button("WithWatermark"); }
    // Finds the button's path in the scene by the SavingController operation it calls, so moving
    // or renaming a button doesn't break these tests. Gives an empty string if the scene can't be
    // read.
    static std::string Button(const std::string& operation)
    {
        // The module's types are registered before the scene that uses them is read.
        RegisterModuleTypes();
        engine::EngineConfig config;
        config.sceneDirectory = DefaultAssetDirectory() + "/scenes";
        config.spriteLoader = [](std::string_view name) {
            return engine::LoadSpriteAsset(DefaultAssetDirectory(), name);
        };
        engine::Engine engine(std::move(config));
        std::string error;
        const auto edit = ReadSceneNamed(DefaultAssetDirectory() + "/scenes", "EditScene", error);
        return edit ? ScreenMap(*edit).ButtonFor("SavingController", operation) : std::string();
    }
    std::vector<std::string> FinalFiles() const
    {
        std::vector<std::string> finals;
        // A recording in progress ends in .part and so isn't counted as final.
        for (const std::string& name : testing::FolderNames(out))
            if (name.ends_with(".mp4")) finals.push_back(name);
        return finals;
    }

    Inputs inputs;
    std::string out;
    std::string logs;
};

// Blocks until the folder holds a temporary recording of at least `bytes`; its name.
// Empty if the writer ends first.
std::string WaitForPart(const std::string& folder, uintmax_t bytes, pid_t writer)
{
    // The watch is set before the folder is first listed. A file that appears between the listing
    // and the poll then leaves an event waiting, and its arrival isn't missed.
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MODIFY);
    // Lets one poll wait for both the folder and the process. It doesn't collect the process, so
    // Wait can still read its status afterwards.
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, writer, 0)); // readable once it exits
    std::string found;
    while (found.empty()) {
        for (const std::string& name : testing::FolderNames(folder)) {
            std::error_code ec;
            // On an error file_size returns the largest uintmax_t, which would pass the size test,
            // so ec is checked as well. The file may be gone between the listing and this call.
            if (name.ends_with(".part") && fs::file_size(folder + "/" + name, ec) >= bytes && !ec) found = name;
        }
        if (!found.empty()) break;
        pollfd waits[2] = {{watch, POLLIN, 0}, {ended, POLLIN, 0}};
        // Waits without a time limit, yet not for ever: the writer carries its own alarm, and its
        // end wakes the poll.
        if (::poll(waits, 2, -1) <= 0 || (waits[1].revents & POLLIN)) break;
        char events[4096];
        // Takes the waiting events off the queue; otherwise the next poll would return at once and
        // the loop would spin. Their contents don't matter because the folder is listed again.
        if (::read(watch, events, sizeof events) <= 0) break;
    }
    ::close(ended);
    ::close(watch);
    return found;
}

TEST_F(RenderFaults, AKilledRenderLeavesNoFinalFileAndTheNextRunCleansItsPart)
{
    // Uses Spawn, since RunZorvane would return only after the render had ended.
    const pid_t render = Spawn(Render(), logs);
    // 64 KiB of output shows that the recording is under way, not merely created.
    const std::string part = WaitForPart(out, 64 * 1024, render);
    ASSERT_FALSE(part.empty());
    ::kill(render, SIGKILL);
    const Outcome killed = Wait(render, logs);
    // Proves that the kill came in time: a render that had already finished would show signal 0
    // and make the checks below meaningless.
    ASSERT_EQ(killed.signal, SIGKILL);
    EXPECT_EQ(FinalFiles(), std::vector<std::string>{});
    // Nothing else may be left in the folder, whether under a final name or a temporary one.
    EXPECT_EQ(testing::FolderNames(out), std::vector<std::string>{part});

    // Needs a new log name, because the killed run may have left render.log and a log never
    // replaces a file.
    const Outcome next = RunZorvane(Render("next.log"));
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_NE(testing::FileText(logs + "/next.log").find("removed '" + out + "/" + part + "', left by a stopped run"),
              std::string::npos);
    // An ASSERT, because the first element is read below.
    ASSERT_EQ(FinalFiles().size(), 1u);
    // Equal lists mean that the old part is gone and that this run left none of its own.
    EXPECT_EQ(testing::FolderNames(out), FinalFiles());
    // With --quiet, standard output holds the path of the finished video and nothing more.
    EXPECT_EQ(next.out, out + "/" + FinalFiles()[0] + "\n");
}

TEST_F(RenderFaults, AFullDiskFailsTheWriteAndLosesNothingThatWasThere)
{
    std::ofstream(out + "/frame.png") << "an earlier snapshot";
    // 4096 bytes is too little for the frame, so writing it fails partway, as on a full disk.
    const Outcome snapshot =
        RunZorvane({"snapshot", "--launch", inputs.launch, "--at", "0.1", "-o", out + "/frame.png"}, 4096);
    EXPECT_EQ(snapshot.exitCode, 2);
    EXPECT_NE(snapshot.err.find("cannot write '" + out + "/frame.png': File too large"), std::string::npos)
        << snapshot.err;
    // The old contents must survive, which rules out truncating the target before the new picture
    // is complete.
    EXPECT_EQ(testing::FileText(out + "/frame.png"), "an earlier snapshot");

    // The same size at which the kill test finds its recording under way, so the failure strikes
    // in the middle of writing the video.
    const Outcome render = RunZorvane(Render(), 64 * 1024);
    // A render that fails while writing ends with 1, unlike the failed snapshot above, which ends
    // with 2.
    EXPECT_EQ(render.exitCode, 1);
    EXPECT_NE(render.err.find("File too large"), std::string::npos) << render.err;
    // The failed render has to remove its own temporary file; the earlier picture is all that
    // remains.
    EXPECT_EQ(testing::FolderNames(out), std::vector<std::string>{"frame.png"});
}

} // namespace
} // namespace zorvane::app
