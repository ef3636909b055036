// What the commands write, through the `zorvane` executable: an output name never replaces what
// is not a regular file, the log is always a new file, a refused or interrupted run leaves
// nothing, and a later run removes only what a stopped run of ours left.
#include "app/Headless.hpp"
#include "app/ScreenMap.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/SpriteAssets.hpp"
#include "platform/file/OwnedName.hpp"
#include "support/AudioFixtures.hpp"
#include "support/Fixtures.hpp"
#include "support/ImageFixtures.hpp"
#include "support/LocalHttpServer.hpp"
#include "support/RunCommand.hpp"
#include "support/Sanitizer.hpp"
#include "support/ZipFixtures.hpp"
#include "zorvane/ModuleTypes.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace zorvane::app {
namespace {

namespace fs = std::filesystem;
using testing::CommandResult;
using Args = std::vector<std::string>;

// What stands at a path: its kind and, for files and links, what they hold or point to.
std::string Describe(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return "nothing";
    if (S_ISLNK(info.st_mode)) return "link to " + fs::read_symlink(path).string();
    if (S_ISFIFO(info.st_mode)) return "fifo";
    if (S_ISSOCK(info.st_mode)) return "socket";
    if (S_ISCHR(info.st_mode)) return "device";
    if (S_ISDIR(info.st_mode)) return "folder";
    return "file: " + testing::FileText(path);
}

// Everything under a folder, with what each holds.
std::vector<std::string> Contents(const std::string& folder)
{
    std::vector<std::string> all;
    for (const std::string& name : testing::FolderNames(folder))
        all.push_back(name + " = " + Describe(folder + "/" + name));
    return all;
}

// Makes `kind` at `path`: a FIFO, a socket, a folder, a link to a file of the person's, a
// device node (only where this user may make one), or a regular file. False when it cannot.
bool MakeNode(const std::string& kind, const std::string& path)
{
    if (kind == "fifo") return ::mkfifo(path.c_str(), 0600) == 0;
    if (kind == "folder") return fs::create_directory(path);
    if (kind == "file") return static_cast<bool>(std::ofstream(path) << "the person's");
    if (kind == "link") {
        std::ofstream(path + ".target") << "the person's";
        return ::symlink((path + ".target").c_str(), path.c_str()) == 0;
    }
    if (kind == "device") return ::mknod(path.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0; // a null device
    if (kind == "socket") {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) return false;
        std::copy(path.begin(), path.end(), address.sun_path);
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
    }
    return kind == "none";
}

// A WAV of silence, `seconds` long, without writing its samples (a sparse file).
std::string LongWav(const std::string& path, unsigned seconds)
{
    const unsigned rate = 8000, bytes = rate * seconds;
    const auto le = [](std::ofstream& out, unsigned value, int size) {
        for (int i = 0; i < size; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    le(out, 36 + bytes, 4);
    out << "WAVEfmt ";
    le(out, 16, 4);
    le(out, 1, 2); // PCM
    le(out, 1, 2); // mono
    le(out, rate, 4);
    le(out, rate, 4); // bytes a second
    le(out, 1, 2);
    le(out, 8, 2);
    out << "data";
    le(out, bytes, 4);
    out.close();
    fs::resize_file(path, 44 + std::uintmax_t{bytes});
    return path;
}

// A song, two photos, and a bundle folder: what make and bundle pack need.
class Inputs {
public:
    Inputs() : dir(testing::TempFolder("output_inputs"))
    {
        for (const char* name : {"a.png", "b.png"})
            testing::WritePng(dir + "/" + name, 120, 160, [](int x, int y) {
                return testing::Rgba{uint8_t(x * 2), uint8_t(y), 90, 255};
            });
        std::string error;
        song = testing::WriteAudioFixture(dir, "song", testing::ToneAudio(44100, {440.0, 660.0}, 3.0),
                                          platform::AudioFileFormat::Wav, error)
                   .value_or("");
        bundle = DefaultAssetDirectory() + "/bundles/AutumnLeaves";
        std::ofstream(dir + "/launch.json")
            << R"({"themeType": "inApp", "profileName": "T", "downloadedImage": ")" << dir
            << R"(/a.png", "audioPath": ")" << song << "?Song?" << dir << "/a.png\"}";
        launch = dir + "/launch.json";
    }
    [[nodiscard]] Args Make(const std::vector<std::string>& extra) const
    {
        Args args{"make", "--quiet", song, dir + "/a.png", dir + "/b.png"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    std::string dir, song, bundle, launch;
};

const Inputs& Shared()
{
    static const Inputs inputs;
    return inputs;
}

// A run with its own temporary folder, so what it leaves there can be seen.
struct Sandbox {
    std::string tmp = testing::TempFolder("output_tmp_" + std::to_string(++count));
    std::string logs = testing::TempFolder("output_logs_" + std::to_string(count));
    CommandResult Go(const Args& args, const std::vector<std::string>& environment = {}) const
    {
        std::vector<std::string> env{"TMPDIR=" + tmp};
        env.insert(env.end(), environment.begin(), environment.end());
        return testing::WaitForZorvane(testing::SpawnZorvane(args, env, logs), logs);
    }
    static inline int count = 0;
};

struct OutputCase {
    std::string command; // "make", "pack" or "snapshot"
    std::string kind;    // what stands at -o before the run
    std::string name;    // -o's file name
    bool force;
    std::string message;
};

// -o names a regular file or nothing yet, and its name says what is written: anything else is
// refused (exit 2) with the folder exactly as it was: no video, no log, no temporary file.
TEST(OutputFiles, AnOutputThatIsNotARegularFileOrMisnamedIsRefusedAndLeftAsItIs)
{
    const Inputs& in = Shared();
    int n = 0;
    for (const OutputCase& c : {
             OutputCase{"make", "fifo", "v.mp4", true, "is a FIFO, not a regular file"},
             OutputCase{"make", "fifo", "v.mp4", false, "is a FIFO, not a regular file"},
             OutputCase{"make", "socket", "v.mp4", true, "is a socket, not a regular file"},
             OutputCase{"make", "device", "v.mp4", true, "is a device, not a regular file"},
             OutputCase{"make", "link", "v.mp4", true, "is a symbolic link, not a regular file"},
             OutputCase{"make", "folder", "v.mp4", true, "is a folder"},
             OutputCase{"make", "file", "v.mp4", false, "exists (--force replaces it)"},
             OutputCase{"make", "none", "x.avi", false, "the video is MP4, so -o names a file ending in .mp4"},
             OutputCase{"make", "none", "v.log", false, "the video is MP4, so -o names a file ending in .mp4"},
             OutputCase{"pack", "fifo", "t.zip", true, "is a FIFO, not a regular file"},
             OutputCase{"pack", "device", "t.zip", true, "is a device, not a regular file"},
             OutputCase{"pack", "link", "t.zip", true, "is a symbolic link, not a regular file"},
             OutputCase{"pack", "folder", "t.zip", true, "is a folder, not a regular file"},
             OutputCase{"pack", "file", "t.zip", false, "exists (--force replaces it)"},
             OutputCase{"snapshot", "none", "s.jpg", false, "a snapshot is a PNG picture"},
         }) {
        SCOPED_TRACE(c.command + " -o " + c.kind + " " + c.name + (c.force ? " --force" : ""));
        const std::string folder = testing::TempFolder("output_refused_" + std::to_string(++n));
        const std::string output = folder + "/" + c.name;
        if (!MakeNode(c.kind, output)) {
            ASSERT_EQ(c.kind, "device") << "cannot make the " << c.kind;
            continue; // only a privileged user can make a device node
        }
        const std::vector<std::string> before = Contents(folder);
        Args args = c.command == "make"   ? in.Make({"-o", output})
                    : c.command == "pack" ? Args{"bundle", "pack", in.bundle, "-o", output}
                                          : Args{"snapshot", "--launch", in.launch, "--at", "0.1", "-o", output};
        if (c.force) args.push_back("--force");
        const Sandbox run;
        const CommandResult result = run.Go(args);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(Contents(folder), before);
        EXPECT_EQ(testing::FolderNames(run.tmp), std::vector<std::string>{});
    }
}

TEST(OutputFiles, BundlePackReplacesARegularFileOnlyWithForce)
{
    const std::string folder = testing::TempFolder("output_pack_force");
    const std::string output = folder + "/t.zip";
    std::ofstream(output) << "an older bundle";
    const CommandResult result = Sandbox().Go({"bundle", "pack", Shared().bundle, "-o", output, "--force"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(output + ": theme bundle, format 1"), std::string::npos) << result.out;
    EXPECT_EQ(testing::FolderNames(folder), std::vector<std::string>{"t.zip"});
    EXPECT_NE(testing::FileText(output), "an older bundle");
}

// The log is a new file: an existing one, or a link, is never opened, truncated or followed.
TEST(OutputFiles, AGivenLogThatExistsIsRefusedBeforeAnythingIsWritten)
{
    const Inputs& in = Shared();
    int n = 0;
    for (const std::string kind : {"file", "link", "fifo", "same as -o"}) {
        SCOPED_TRACE(kind);
        const std::string folder = testing::TempFolder("output_log_" + std::to_string(++n));
        const std::string log = folder + (kind == "same as -o" ? "/v.mp4" : "/given.log");
        if (kind != "same as -o") {
            ASSERT_TRUE(MakeNode(kind, log));
        }
        const std::vector<std::string> before = Contents(folder);
        const CommandResult result = Sandbox().Go(in.Make({"-o", folder + "/v.mp4", "--log", log}));
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_NE(result.err.find(kind == "same as -o" ? "--log and -o name the same file" : "the log never replaces"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(Contents(folder), before);
    }
}

// A log beside the video that is already there (here a link to a file of the person's) stays as
// it is; the run's log takes the next free name.
TEST(OutputFiles, ATakenLogNameBesideTheVideoMovesOnToAFreeOne)
{
    const std::string folder = testing::TempFolder("output_log_beside");
    ASSERT_TRUE(MakeNode("link", folder + "/v.log"));
    const CommandResult result = Sandbox().Go(Shared().Make({"-o", folder + "/v.mp4"}));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, folder + "/v.mp4\n");
    EXPECT_EQ(testing::FolderNames(folder), (Args{"v.log", "v.log.target", "v.mp4", "v_1.log"}));
    EXPECT_EQ(Describe(folder + "/v.log"), "link to " + folder + "/v.log.target");
    EXPECT_EQ(testing::FileText(folder + "/v.log.target"), "the person's");
    EXPECT_NE(testing::FileText(folder + "/v_1.log").find("Saved recording to: "), std::string::npos);
}

// A make refused once the module runs (the options do not fit the screens) leaves no log.
TEST(OutputFiles, AMakeRefusedBeforeRenderingLeavesNothing)
{
    const Inputs& in = Shared();
    int n = 0;
    for (const Args& extra : {Args{"--effect", "No Such Effect"}, Args{"--profile-image", "/nonexistent/me.png"},
                              Args{"--caption", "\xff\xfe"}, Args{"--text1", "\xc3", "--intro", "classic"}}) {
        SCOPED_TRACE(extra[1]);
        const std::string folder = testing::TempFolder("output_refused_make_" + std::to_string(++n));
        Args args = extra;
        args.insert(args.begin(), {"-o", folder + "/v.mp4"});
        const Sandbox run;
        const CommandResult result = run.Go(in.Make(args));
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_EQ(testing::FolderNames(folder), Args{});
        EXPECT_EQ(testing::FolderNames(run.tmp), Args{});
    }
}

// Blocks until `folder` holds a file whose name ends in `suffix`, or the run ends.
bool WaitForFile(const std::string& folder, const std::string& suffix, pid_t writer)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < deadline) {
        for (const std::string& name : testing::FolderNames(folder))
            if (name.ends_with(suffix) && fs::file_size(folder + "/" + name) > 0) return true;
        if (::waitpid(writer, nullptr, WNOHANG) != 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // polling a child, not driving time
    }
    return false;
}

// Ctrl-C or a stop in the middle of the recording: the part file, the log and the work folder go.
TEST(OutputFiles, AnInterruptedMakeLeavesNothing)
{
    for (const int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(sig));
        const std::string folder = testing::TempFolder("output_interrupted_" + std::to_string(sig));
        std::ofstream(folder + "/earlier.mp4") << "an earlier video";
        const Sandbox run;
        const pid_t make =
            testing::SpawnZorvane(Shared().Make({"-o", folder + "/v.mp4"}), {"TMPDIR=" + run.tmp}, run.logs);
        ASSERT_TRUE(WaitForFile(folder, ".part", make));
        ASSERT_EQ(::kill(make, sig), 0);
        const CommandResult result = testing::WaitForZorvane(make, run.logs);
        EXPECT_EQ(result.signal, sig) << result.err;
        EXPECT_EQ(Contents(folder), Args{"earlier.mp4 = file: an earlier video"});
        EXPECT_EQ(testing::FolderNames(run.tmp), Args{});
    }
}

// What a later run removes: only names a run of ours made, whose writer is gone. A person's
// files that look like part files stay, and so does what a live run is writing.
TEST(OutputFiles, ALaterRunRemovesOnlyWhatAStoppedRunOfOursLeft)
{
    const Inputs& in = Shared();
    const int dead = testing::DeadProcessId();
    const long long parent = ::getppid();
    const auto parentStart = platform::ProcessStartTicks(parent);
    const std::string stalePart = platform::OwnedNameFor(".ZR_2024_01_01_00_00_00_000.mp4", dead, 9, 1);
    const std::string reusedPid = platform::OwnedNameFor(".f.png", parent, parentStart + 3, 2);
    const std::string livePart = platform::OwnedNameFor(".g.png", parent, parentStart, 3);
    const std::string staleMake = platform::OwnedNameFor("zorvane-make", dead, 9, 4);
    const std::string staleCheck = platform::OwnedNameFor("zorvane-bundle", dead, 9, 5);
    const std::string staleFetch = platform::OwnedNameFor("0123456789abcdef.bundle", dead, 9, 6);
    const Args persons{".thesis.99999999.part", ".photos.2024.part", ".f.png." + std::to_string(dead) + ".part",
                       "zorvane-make-Xy12Ab"};
    struct Case {
        std::string name;
        std::function<Args(const Sandbox&, const std::string& folder)> args;
        Args left, kept;   // in the folder the run cleans
        std::string where; // "out", "tmp" or "cache"
    };
    const std::string cacheLaunch = in.dir + "/bundle_launch.json";
    std::ofstream(cacheLaunch) << R"({"themeType": "bundle", "profileName": "", "bundleUrl": "FILE://)"
                               << ZORVANE_BINARY_DIR << R"(/bundles/AutumnLeaves.zip", "prefabName": "AutumnLeaves",
                                  "bundleVer": 7})";
    for (const Case& c : {
             Case{"snapshot",
                  [&](const Sandbox&, const std::string& folder) {
                      return Args{"snapshot", "--launch", in.launch, "--at", "0.1", "-o", folder + "/f.png"};
                  },
                  {stalePart, reusedPid},
                  {livePart},
                  "out"},
             Case{"make",
                  [&](const Sandbox&, const std::string&) {
                      return in.Make({"--effect", "No Such Effect"});
                  },
                  {staleMake, staleCheck},
                  {},
                  "tmp"},
             Case{"fetch",
                  [&](const Sandbox&, const std::string&) {
                      return Args{"run", "--seconds", "1", "--launch", cacheLaunch};
                  },
                  {staleFetch},
                  {},
                  "cache"},
         }) {
        SCOPED_TRACE(c.name);
        const Sandbox run;
        const std::string folder = c.where == "tmp" ? run.tmp : testing::TempFolder("output_stale_" + c.name);
        for (const Args& names : {c.left, c.kept, persons})
            for (const std::string& name : names) {
                if (name.find("zorvane-") == 0 || name.find(".bundle.") != std::string::npos) {
                    fs::create_directories(folder + "/" + name + "/inner");
                    std::ofstream(folder + "/" + name + "/inner/file") << "x";
                } else {
                    std::ofstream(folder + "/" + name) << "x";
                }
            }
        const CommandResult result = run.Go(c.args(run, folder), {"ZORVANE_BUNDLE_CACHE=" + folder});
        EXPECT_EQ(result.signal, 0) << result.err;
        Args kept = c.kept;
        kept.insert(kept.end(), persons.begin(), persons.end());
        for (const std::string& name : testing::FolderNames(folder)) {
            EXPECT_EQ(std::find(c.left.begin(), c.left.end(), name), c.left.end()) << name << " was left";
            kept.erase(std::remove(kept.begin(), kept.end(), name), kept.end());
        }
        EXPECT_EQ(kept, Args{}) << "removed";
    }
}

// The share screen may be handed any path; success is printed only for the video this run wrote.
TEST(OutputFiles, RenderReportsOnlyAVideoItRecorded)
{
    const Inputs& in = Shared();
    const std::string folder = testing::TempFolder("output_share");
    std::ofstream(in.dir + "/share.json")
        << R"([{"at": 0.5, "message": {"object": "DataController", "operation": "OpenShareActivity", "text": ")"
        << folder << R"(/made-up.mp4"}}])";
    const CommandResult result =
        Sandbox().Go({"render", "--quiet", "-o", folder, "--launch", in.launch, "--session", in.dir + "/share.json"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("which is not a video this run recorded"), std::string::npos) << result.err;
}

// Odd inputs end with a plain reason and their code, before anything is rendered.
TEST(OutputFiles, OddInputsEndWithAPlainReason)
{
    const Inputs& in = Shared();
    const std::string longSong = LongWav(in.dir + "/three-hours.wav", 3 * 3600);
    const std::string typeless = in.dir + "/typeless.zip";
    const std::string latin1 = in.dir + "/caf\xe9.png"; // a name from an older system
    fs::copy_file(in.dir + "/a.png", latin1, fs::copy_options::overwrite_existing);
    auto entries = testing::SampleBundleEntries();
    for (testing::ZipEntry& entry : entries) entry.unixMode = 0644; // permissions only, no file type
    testing::WriteBytes(typeless, testing::MakeZip(entries));
    testing::LocalHttpServer server({{"/garbage", {.body = "SSH-2.0-OpenSSH\r\nnot an answer\r\n", .raw = true}}});
    ASSERT_TRUE(server.Listening());
    std::ofstream(in.dir + "/garbage.json") << R"({"themeType": "bundle", "profileName": "", "bundleUrl": ")"
                                            << server.Url("/garbage") << R"(", "prefabName": "X", "bundleVer": 1})";
    struct Case {
        Args args;
        int exitCode;
        std::string message;
    };
    for (const Case& c : {
             Case{in.Make({"--caption", "caf\xe9"}), 2, "--caption is not UTF-8 text"},
             Case{Args{"make", "--quiet", in.song, latin1}, 2, "the path is not UTF-8 and cannot be handed over"},
             Case{Args{"make", "--quiet", longSong, in.dir + "/a.png"}, 2,
                  "is 3:00:00 long; make takes songs up to 0:20:00"},
             Case{in.Make({"--profile-image", in.dir + "/missing.png"}), 2,
                  "--profile-image " + in.dir + "/missing.png"},
             Case{Args{"bundle", "check", typeless}, 0, "theme bundle, format 1"},
             Case{Args{"run", "--seconds", "1", "--launch", in.dir + "/garbage.json"}, 0,
                  "the server's answer is not HTTP"},
         }) {
        SCOPED_TRACE(c.args[0] + " " + c.args[c.args.size() - 1]);
        const std::string folder = testing::TempFolder("output_odd");
        const CommandResult result = Sandbox().Go(c.args, {"ZORVANE_BUNDLE_CACHE=" + folder + "/cache"});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE((result.err + result.out).find(c.message), std::string::npos) << result.err << result.out;
        EXPECT_EQ((result.err + result.out).find("photo " + in.dir + "/missing"), std::string::npos);
    }
}

// Out of memory while checking a good photo is said so, exit 4, not blamed on the photo. The cap
// on the address space cannot work beside a sanitizer's shadow memory.
TEST(OutputFiles, OutOfMemoryWhileCheckingAPhotoIsSaidSo)
{
    if (::testing::kUnderSanitizer) GTEST_SKIP() << "an address-space cap does not fit a sanitizer";
    const Inputs& in = Shared();
    const std::string photo = in.dir + "/interlaced.png";
    testing::WriteBytes(photo, testing::InterlacedGreyPng(9000, 9000)); // 324 MB once decoded
    const std::string folder = testing::TempFolder("output_memory");
    const Sandbox run;
    const pid_t make = testing::SpawnZorvane({"make", "--quiet", in.song, photo, "-o", folder + "/v.mp4"},
                                             {"TMPDIR=" + run.tmp}, run.logs, 300ULL << 20);
    const CommandResult result = testing::WaitForZorvane(make, run.logs);
    EXPECT_EQ(result.exitCode, 4) << result.err;
    EXPECT_NE(result.err.find("out of memory while checking photo " + photo), std::string::npos) << result.err;
    EXPECT_EQ(testing::FolderNames(folder), Args{});
}

} // namespace
} // namespace zorvane::app
