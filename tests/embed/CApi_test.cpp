// The C API as a host app uses it: only the shared library and its header.
#include "zorvane/zorvane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// The demo song, photos and profile picture, made once for every test here.
const fs::path& DemoFolder()
{
    // The lambda runs on the first call only, and later calls get the same path. The process id in
    // the name keeps test processes that run at once out of each other's files.
    static const fs::path folder = [] {
        const fs::path dir = fs::temp_directory_path() / ("zorvane-embed-" + std::to_string(::getpid()));
        const std::string tool = ZORVANE_DEMO_ASSETS, out = dir.string();
        // posix_spawn needs the argument list to end with a null pointer. The tool gets the target
        // folder as its one argument, and both strings outlive the call because they are locals of
        // the lambda.
        const char* argv[] = {tool.c_str(), out.c_str(), nullptr};
        pid_t pid = 0;
        // Starting at -1 makes a spawn that never happened fail the check below, just as a
        // non-zero exit does.
        int status = -1;
        if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0)
            ::waitpid(pid, &status, 0);
        // EXPECT rather than ASSERT, since an ASSERT returns without a value and this lambda must
        // return the path.
        EXPECT_EQ(status, 0) << "the demo asset tool failed";
        return dir;
    }();
    return folder;
}

// Joins the paths with "?" and puts none at either end: Photos(2) gives
// "<folder>/photo1.png?<folder>/photo2.png". The numbering starts at 1, and a count of 0 gives an
// empty list.
std::string Photos(int count)
{
    std::string list;
    for (int i = 1; i <= count; ++i)
        list += (i > 1 ? "?" : "") + (DemoFolder() / ("photo" + std::to_string(i) + ".png")).string();
    return list;
}

// What a host sees of one module: hand-offs with the thread they came on, and log lines.
struct HostRecord {
    // Guards the four vectors. The module pointer and the two nested results are used without it.
    std::mutex mutex;
    std::vector<std::string> handOffs; // "METHOD TEXT"
    std::vector<std::thread::id> handOffThreads;
    std::vector<std::string> lines;
    std::vector<std::thread::id> lineThreads;
    // Stays null until Create has returned, so a hand-off made during the first zorvane_create
    // tries no nested calls.
    zorvane_module* module = nullptr;
    zorvane_result nestedStep = ZORVANE_OK;
    zorvane_result nestedDestroy = ZORVANE_OK;

    // A prefix match lets a test ask for a method alone ("openShareActivity") or for the method
    // and its text.
    bool Saw(const std::string& prefix)
    {
        const std::lock_guard lock(mutex);
        for (const std::string& h : handOffs)
            if (h.starts_with(prefix)) return true;
        return false;
    }
};

void OnHandOff(void* user, const char* className, const char* method, const char* text)
{
    auto* record = static_cast<HostRecord*>(user);
    {
        // The lock covers only the recording and is released before the nested calls below.
        // std::mutex is not recursive, so a callback raised inside one of those calls would lock
        // it a second time on the same thread.
        const std::lock_guard lock(record->mutex);
        record->handOffs.push_back(std::string(method) + " " + text);
        record->handOffThreads.push_back(std::this_thread::get_id());
    }
    EXPECT_STREQ(className, "zorvane.AndroidBridge");
    // Tries from inside a callback what the API must refuse there. The results are kept for the
    // test to check once the loop is done, and a null module skips the attempt.
    if (record->module && std::string(method) == "openShareActivity") {
        record->nestedStep = zorvane_step(record->module);
        record->nestedDestroy = zorvane_destroy(record->module);
    }
}

void OnLog(void* user, const char* line)
{
    auto* record = static_cast<HostRecord*>(user);
    const std::lock_guard lock(record->mutex);
    // Copies the text, so the record does not depend on how long the caller keeps its line.
    record->lines.emplace_back(line);
    record->lineThreads.push_back(std::this_thread::get_id());
}

class Module : public ::testing::Test {
protected:
    // Runs once after the last test of the suite. The output folders lie inside the demo folder
    // and go with it, and the error_code overload reports a failed removal without throwing.
    static void TearDownTestSuite()
    {
        std::error_code ec;
        fs::remove_all(DemoFolder(), ec);
    }
    void SetUp() override { m_output = DemoFolder() / ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
    void TearDown() override
    {
        // Also runs for tests that hold no module, so destroying a null one has to return
        // ZORVANE_OK.
        EXPECT_EQ(zorvane_destroy(m_module), ZORVANE_OK);
        m_module = nullptr;
    }

    // Fills the config from members rather than locals, because it holds bare pointers to the keys
    // and the folder text. They stay valid for the whole test, which lets a test pass m_config to
    // zorvane_create again.
    zorvane_result Create(std::vector<zorvane_launch_key> keys, zorvane_clock clock = ZORVANE_CLOCK_FIXED)
    {
        fs::create_directories(m_output);
        m_config = zorvane_config{};
        // The keys must be in their final place before data() is taken; changing m_keys afterwards
        // could leave launch_keys dangling.
        m_keys = std::move(keys);
        m_config.launch_keys = m_keys.data();
        m_config.launch_key_count = m_keys.size();
        m_config.asset_folder = ZORVANE_ASSET_DIR;
        m_outputText = m_output.string();
        m_config.output_folder = m_outputText.c_str();
        m_config.clock = clock;
        // A fixed seed, together with the fixed clock that is the default here, is what lets two
        // runs be compared pixel by pixel.
        m_config.seed = 1;
        m_config.on_handoff = OnHandOff;
        m_config.on_log = OnLog;
        m_config.user = &m_record;
        const zorvane_result result = zorvane_create(&m_config, &m_module);
        m_record.module = m_module;
        return result;
    }
    zorvane_result CreateDemo(zorvane_clock clock = ZORVANE_CLOCK_FIXED)
    {
        // The launch keys below point into m_song and m_photo, so both are members and are set
        // before Create is called.
        m_song = (DemoFolder() / "demo-song.wav").string() + "?Demo Beat?";
        m_photo = (DemoFolder() / "photo1.png").string();
        return Create({{"themeType", ZORVANE_KEY_TEXT, "inApp", 0},
                       {"profileName", ZORVANE_KEY_TEXT, "", 0},
                       {"transitionThemeName", ZORVANE_KEY_TEXT, "Lovely Rain", 0},
                       {"audioPath", ZORVANE_KEY_TEXT, m_song.c_str(), 0},
                       {"downloadedImage", ZORVANE_KEY_TEXT, m_photo.c_str(), 0},
                       {"width", ZORVANE_KEY_INT, nullptr, kWidth},
                       {"height", ZORVANE_KEY_INT, nullptr, kHeight}},
                      clock);
    }
    // A failed ASSERT returns from this helper only: the remaining steps are skipped, but the
    // calling test goes on.
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i) ASSERT_EQ(zorvane_step(m_module), ZORVANE_OK) << zorvane_last_error();
    }
    // Rows are tightly packed: 720 * 4 = 2880 bytes each, 3,686,400 for the frame. The buffer
    // starts as zeros.
    std::vector<uint8_t> Frame(bool premultiplied = false)
    {
        std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
        EXPECT_EQ(zorvane_render(m_module, rgba.data(), kWidth, kHeight, kWidth * 4, premultiplied), ZORVANE_OK);
        return rgba;
    }

    fs::path m_output;
    std::string m_outputText, m_song, m_photo;
    std::vector<zorvane_launch_key> m_keys;
    zorvane_config m_config{};
    zorvane_module* m_module = nullptr;
    HostRecord m_record;
};

// Counts pixels, not channels, so a pixel with three changed colours adds 1, and alpha is ignored.
// The loop is bounded by a alone, so b must be at least as long.
size_t PixelsThatDiffer(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t count = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
        count += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] ? 1 : 0;
    return count;
}

struct BadKeys {
    const char* name;
    std::vector<zorvane_launch_key> keys;
    const char* error;
};

TEST_F(Module, RefusesLaunchKeysAsTheLaunchFileDoes)
{
    const std::vector<BadKeys> cases = {
        {"missing required", {{"themeType", ZORVANE_KEY_TEXT, "inApp", 0}}, "\"profileName\" is required"},
        {"unknown key",
         {{"themeType", ZORVANE_KEY_TEXT, "inApp", 0},
          {"profileName", ZORVANE_KEY_TEXT, "", 0},
          {"colour", ZORVANE_KEY_TEXT, "red", 0}},
         "unknown key \"colour\""},
        {"wrong type",
         {{"themeType", ZORVANE_KEY_TEXT, "inApp", 0},
          {"profileName", ZORVANE_KEY_TEXT, "", 0},
          {"width", ZORVANE_KEY_TEXT, "720", 0}},
         "\"width\" must be a 32-bit integer"},
        {"given twice",
         {{"themeType", ZORVANE_KEY_TEXT, "inApp", 0},
          {"profileName", ZORVANE_KEY_TEXT, "", 0},
          {"profileName", ZORVANE_KEY_TEXT, "Anya", 0}},
         "\"profileName\" is given twice"},
        {"text without text",
         {{"themeType", ZORVANE_KEY_TEXT, nullptr, 0}, {"profileName", ZORVANE_KEY_TEXT, "", 0}},
         "\"themeType\" has no text"},
    };
    for (const BadKeys& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case refills the config, and m_module has to stay null after the refusal, or the
        // next case would overwrite a live module.
        EXPECT_EQ(Create(c.keys), ZORVANE_ERROR_LAUNCH);
        EXPECT_EQ(m_module, nullptr);
        EXPECT_NE(std::string(zorvane_last_error()).find(c.error), std::string::npos) << zorvane_last_error();
    }
    EXPECT_EQ(zorvane_create(nullptr, &m_module), ZORVANE_ERROR_ARGUMENT);
    // The config still points at the last case's keys, and the count of 0 hides them. The asset
    // folder is bad too, so ZORVANE_ERROR_LAUNCH rather than ZORVANE_ERROR_START shows that the
    // keys are judged first.
    m_config.asset_folder = "/nonexistent-assets";
    m_config.launch_key_count = 0;
    EXPECT_EQ(zorvane_create(&m_config, &m_module), ZORVANE_ERROR_LAUNCH); // no required keys
}

TEST_F(Module, RefusesAssetsWithoutAnEditSceneAndCallsWithoutAModule)
{
    // These keys are valid, so the refusal has to come from the assets. The config is built by
    // hand with no callbacks, which also shows that they may be left null.
    m_keys = {{"themeType", ZORVANE_KEY_TEXT, "inApp", 0}, {"profileName", ZORVANE_KEY_TEXT, "", 0}};
    fs::create_directories(m_output);
    m_outputText = m_output.string();
    zorvane_config config{};
    config.launch_keys = m_keys.data();
    config.launch_key_count = m_keys.size();
    config.asset_folder = m_outputText.c_str(); // no scenes there
    config.output_folder = m_outputText.c_str();
    EXPECT_EQ(zorvane_create(&config, &m_module), ZORVANE_ERROR_START);
    EXPECT_NE(std::string(zorvane_last_error()).find("edit scene"), std::string::npos);
    EXPECT_EQ(zorvane_step(nullptr), ZORVANE_ERROR_ARGUMENT);
    EXPECT_EQ(zorvane_touch(nullptr, ZORVANE_TOUCH_BEGAN, 1, 1), ZORVANE_ERROR_ARGUMENT);
    zorvane_status status;
    EXPECT_EQ(zorvane_get_status(nullptr, &status), ZORVANE_ERROR_ARGUMENT);
}

TEST_F(Module, RefusesASecondLiveModuleAndStartsAgainAfterDestroy)
{
    ASSERT_EQ(CreateDemo(), ZORVANE_OK) << zorvane_last_error();
    Steps(45);
    const std::vector<uint8_t> first = Frame();

    zorvane_module* second = nullptr;
    // m_config was accepted a moment ago, so the live module is the only reason left to refuse it.
    EXPECT_EQ(zorvane_create(&m_config, &second), ZORVANE_ERROR_BUSY);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(std::string(zorvane_last_error()).find("another"), std::string::npos);

    // A second lifetime starts from nothing the first one left: the same frame at the same time.
    ASSERT_EQ(zorvane_destroy(m_module), ZORVANE_OK);
    // Cleared before the next create: if that fails and the test stops, TearDown must not destroy
    // the old module again.
    m_module = nullptr;
    ASSERT_EQ(zorvane_create(&m_config, &m_module), ZORVANE_OK) << zorvane_last_error();
    // This start bypasses Create, so the record has to be given the new pointer by hand.
    m_record.module = m_module;
    Steps(45);
    EXPECT_EQ(PixelsThatDiffer(first, Frame()), 0u);
}

TEST_F(Module, RendersStraightAndPremultipliedFramesAndMixesTheSong)
{
    ASSERT_EQ(CreateDemo(), ZORVANE_OK) << zorvane_last_error();
    EXPECT_EQ(zorvane_render(m_module, nullptr, kWidth, kHeight, kWidth * 4, 0), ZORVANE_ERROR_ARGUMENT);
    // 16 bytes are enough for a packed 2 by 2 frame, so only the stride is wrong: a row of two
    // pixels needs 8 bytes and 4 are given.
    std::vector<uint8_t> small(16);
    EXPECT_EQ(zorvane_render(m_module, small.data(), 2, 2, 4, 0), ZORVANE_ERROR_ARGUMENT); // stride too small
    int rate = 0, channels = 0;
    ASSERT_EQ(zorvane_audio_format(m_module, &rate, &channels), ZORVANE_OK);
    EXPECT_EQ(channels, 2);
    EXPECT_GE(rate, 8000);
    // Two seconds of steps, pulled as a host's audio thread would, a little more each time.
    std::vector<float> samples(static_cast<size_t>(rate) * channels * 2),
        pull(static_cast<size_t>(rate / 20) * channels);
    // Counts frames, not floats, so it is multiplied by the channel count wherever it indexes
    // samples. Each pull asks for up to a twentieth of a second while a step lasts a thirtieth: at
    // 44100 Hz that is 2205 frames against 1470, so the pulls can keep up.
    size_t real = 0;
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(zorvane_step(m_module), ZORVANE_OK) << zorvane_last_error();
        size_t got = 0;
        ASSERT_EQ(zorvane_pull_audio(m_module, pull.data(), pull.size() / channels, &got), ZORVANE_OK);
        // The copy is cut to the room left in samples, since the pulls together may bring more
        // than two seconds.
        std::copy_n(pull.begin(), std::min(got * channels, samples.size() - real * channels),
                    samples.begin() + real * channels);
        real = std::min(real + got, samples.size() / channels);
    }
    const std::vector<uint8_t> straight = Frame(false), premultiplied = Frame(true);
    size_t coloured = 0;
    for (size_t i = 0; i < straight.size(); i += 4) {
        coloured += straight[i] + straight[i + 1] + straight[i + 2] > 60 ? 1 : 0;
        ASSERT_LE(premultiplied[i], premultiplied[i + 3]); // premultiplied colour never exceeds alpha
    }
    // The size over 4 is the pixel count, and over 4 again a quarter of it: more than 230,400 of
    // 921,600 pixels must have colour sums above 60.
    EXPECT_GT(coloured, straight.size() / 4 / 4) << "the edit screen should be mostly drawn";
    // What 60 steps mixed came out whole: two seconds of frames, and some of it is the song.
    EXPECT_GE(real, static_cast<size_t>(rate) * 19 / 10);
    // Only the frames really pulled are searched; the rest of samples is still zero.
    float loudest = 0.0f;
    for (size_t i = 0; i < real * channels; ++i) loudest = std::max(loudest, std::abs(samples[i]));
    EXPECT_GT(loudest, 0.05f);
}

TEST_F(Module, TakesInputFromOtherThreadsAndSavesToTheShareScreen)
{
    ASSERT_EQ(CreateDemo(), ZORVANE_OK) << zorvane_last_error();
    Steps(15);
    // Joining before the next step guarantees that the message has been sent when the loop runs,
    // so the test does not depend on timing.
    std::thread host([this] {
        EXPECT_EQ(zorvane_send_message(m_module, "ImageController", "GetImagesFromAndroid", Photos(2).c_str()),
                  ZORVANE_OK);
    });
    host.join();
    Steps(30);
    const std::vector<uint8_t> beforeTap = Frame();
    // The save control, bottom right of the edit screen: its dialog covers the screen.
    std::thread finger([this] {
        // Press and release arrive with no step between them, so the module must keep both for the
        // steps that follow and still see a tap.
        EXPECT_EQ(zorvane_touch(m_module, ZORVANE_TOUCH_BEGAN, 660, 1210), ZORVANE_OK);
        EXPECT_EQ(zorvane_touch(m_module, ZORVANE_TOUCH_ENDED, 660, 1210), ZORVANE_OK);
    });
    finger.join();
    Steps(10);
    EXPECT_GT(PixelsThatDiffer(beforeTap, Frame()), static_cast<size_t>(kWidth * kHeight / 4))
        << "the tap on the save control should open the watermark dialog";
    std::thread([this] {
        EXPECT_EQ(zorvane_send_message(m_module, "SaveUI", "WithWatermark", ""), ZORVANE_OK);
    }).join();

    zorvane_status status{};
    bool sawRecording = false;
    const std::thread::id loop = std::this_thread::get_id();
    // Sixty steps make two seconds, so 1800 allow a minute of song time. The loop ends early once
    // the hand-off is seen.
    for (int i = 0; i < 30 * 60 && !m_record.Saw("openShareActivity"); ++i) {
        ASSERT_EQ(zorvane_step(m_module), ZORVANE_OK) << zorvane_last_error();
        ASSERT_EQ(zorvane_get_status(m_module, &status), ZORVANE_OK);
        // Latched, because the flag drops again when recording ends and the check after the loop
        // would miss it.
        sawRecording = sawRecording || status.recording;
        // Fixed-clock steps do not wait for real time. Once recording is over, this pause gives
        // the hand-off real time to arrive, at most 3.6 seconds over 1800 steps.
        if (!status.recording && sawRecording) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(m_record.Saw("openShareActivity"));
    EXPECT_TRUE(sawRecording);
    ASSERT_EQ(zorvane_get_status(m_module, &status), ZORVANE_OK);
    ASSERT_TRUE(status.video_written);
    EXPECT_TRUE(m_record.Saw(std::string("openShareActivity ") + status.video_path));
    EXPECT_EQ(fs::path(status.video_path).parent_path(), m_output);
    EXPECT_GT(fs::file_size(status.video_path), 100'000u);
    // Callbacks come on the stepping thread only, and a step or a destroy from one is refused.
    for (const std::thread::id id : m_record.handOffThreads) EXPECT_EQ(id, loop);
    for (const std::thread::id id : m_record.lineThreads) EXPECT_EQ(id, loop);
    // Both results start as ZORVANE_OK, so this also fails if the callback never tried the nested
    // calls.
    EXPECT_EQ(m_record.nestedStep, ZORVANE_ERROR_NESTED);
    EXPECT_EQ(m_record.nestedDestroy, ZORVANE_ERROR_NESTED);
}

TEST_F(Module, BackKeyLeadsToTheMainActivity)
{
    ASSERT_EQ(CreateDemo(), ZORVANE_OK) << zorvane_last_error();
    Steps(30);
    const std::vector<uint8_t> before = Frame();
    std::thread([this] { EXPECT_EQ(zorvane_back_key(m_module, 1), ZORVANE_OK); }).join();
    Steps(20);
    EXPECT_GT(PixelsThatDiffer(before, Frame()), 1000u) << "the back key should open the exit dialog";
    // The same call with 1 was accepted above; 0 is refused as an argument.
    EXPECT_EQ(zorvane_back_key(m_module, 0), ZORVANE_ERROR_ARGUMENT);
    ASSERT_EQ(zorvane_send_message(m_module, "ExitDialog", "BackButtonPressed", ""), ZORVANE_OK);
    // Sending only hands the message over; its effect, the hand-off, is expected from the next
    // step.
    Steps(1);
    EXPECT_TRUE(m_record.Saw("openMainActivity BackButton"));
}

TEST_F(Module, LogsAMessageNobodyTakes)
{
    ASSERT_EQ(CreateDemo(), ZORVANE_OK) << zorvane_last_error();
    // The send succeeds although nothing has that name. The miss shows up only as a log line after
    // the next step.
    ASSERT_EQ(zorvane_send_message(m_module, "NoSuchObject", "Go", "x"), ZORVANE_OK);
    Steps(1);
    const std::lock_guard lock(m_record.mutex);
    EXPECT_NE(
        std::find(m_record.lines.begin(), m_record.lines.end(), "zorvane: no active NoSuchObject with operation Go"),
        m_record.lines.end());
}

} // namespace
