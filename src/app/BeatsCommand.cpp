/*
 * Prints what the beat detector decides, either for a song or for band levels given as text.
 * RunBeats checks the options and then takes one of two paths. RunBandsCsv feeds each parsed line
 * straight to a detector and prints its decision at once. RunSong plays the clip through an engine
 * stepped by a fixed clock, gathers beats and band levels through listeners, and prints and plots
 * them after the last step. Results go to standard output and errors to standard error, with exit
 * code 2 for a failure and 0 otherwise.
 */
#include "app/BeatsCommand.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/plot/BandPlot.hpp"
#include "zorvane/ModuleTypes.hpp"
#include "zorvane/beat/AudioProcessor.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zorvane::app {
namespace {

using Bands = std::array<float, 12>;

// Longer lines are refused before they are kept: a file without line breaks (/dev/zero) must
// not fill memory.
constexpr std::streamsize kMaxCsvLineBytes = 4096;

// Parses one line of 12 comma-separated finite numbers.
bool ParseBands(const char* line, Bands& bands)
{
    // An empty cell fails because strtof consumes nothing, and a thirteenth cell fails before it
    // could be written past the array. "nan" and "inf" parse as numbers, so isfinite has to turn
    // them away.
    std::stringstream cells{std::string(line)};
    std::string cell;
    size_t count = 0;
    while (std::getline(cells, cell, ',')) {
        char* end = nullptr;
        const float value = std::strtof(cell.c_str(), &end);
        if (end == cell.c_str() || (*end != '\0' && *end != '\r' && *end != ' ') || count >= bands.size() ||
            !std::isfinite(value))
            return false;
        bands[count++] = value;
    }
    return count == bands.size();
}

// unique_ptr skips its deleter for a null pointer, so fclose is not reached when fdopen fails and
// the descriptor must then be closed by hand.
struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// One line of 12 comma-separated numbers per frame, handed on as it is read; false with
// `error` naming the line. Only a regular file is read: a FIFO or a device could block or never end.
bool ReadBandsCsv(const std::string& path, const std::function<void(const Bands&)>& onFrame, std::string& error)
{
    // O_NONBLOCK lets the open of a FIFO with no writer return at once instead of waiting. The
    // type is then read from the open descriptor, so the file checked is the file that will be
    // read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        // The message is built before close, which may change errno.
        error = "bands file " + path + ": cannot be opened: " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "bands file " + path + ": not a regular file";
        return false;
    }
    // From here the stream owns the descriptor, and closing the stream closes both.
    const std::unique_ptr<std::FILE, FileClose> in(::fdopen(fd, "r"));
    if (!in) {
        ::close(fd);
        error = "bands file " + path + ": cannot be opened: " + std::strerror(errno);
        return false;
    }
    // Room for 4096 bytes of text, the newline and the terminating zero. A longer line fills the
    // buffer with 4097 bytes and no newline, which is how it is told from a last line that merely
    // lacks its line break.
    std::vector<char> line(static_cast<size_t>(kMaxCsvLineBytes) + 2);
    for (int number = 1;; ++number) {
        if (!std::fgets(line.data(), static_cast<int>(line.size()), in.get())) {
            if (std::ferror(in.get())) {
                error = "bands file " + path + ": cannot be read";
                return false;
            }
            return true;
        }
        std::string_view text(line.data());
        if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
        else if (text.size() > static_cast<size_t>(kMaxCsvLineBytes)) {
            error = "bands file " + path + ": line " + std::to_string(number) + " is longer than " +
                    std::to_string(kMaxCsvLineBytes) + " bytes";
            return false;
        }
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        // Blank lines are skipped but still counted, so the number in an error matches the line in
        // the file.
        if (text.empty()) continue;
        Bands bands{};
        if (!ParseBands(std::string(text).c_str(), bands)) {
            error = "bands file " + path + ": line " + std::to_string(number) + " needs 12 numbers";
            return false;
        }
        // Frames before a faulty line have already been handed on when the error is returned.
        onFrame(bands);
    }
}

// Needs no engine, scene or clip: the detector is started without a source and ProcessAverages is
// called directly, once per parsed line.
int RunBandsCsv(const BeatsOptions& options)
{
    engine::GameObject holder("AudioProcessor");
    auto& detector = holder.AddComponent<AudioProcessor>();
    if (options.gThresh) detector.gThresh = *options.gThresh;
    detector.StartWithoutSource(44100, 1024);
    // Counts parsed frames from 0, so blank lines leave no gap in the printed frame numbers.
    size_t frame = 0;
    std::string error;
    const bool read = ReadBandsCsv(
        options.bandsCsvPath,
        [&](const Bands& bands) {
            // The columns are frame, onset, period, beat as 1 or 0, and best.
            const BeatFrame result = detector.ProcessAverages(bands);
            std::printf("%zu,%s,%d,%d,%d\n", frame++, engine::FormatFloat(result.onset).c_str(), result.period,
                        result.beat ? 1 : 0, result.best);
        },
        error);
    if (!read) {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        return 2;
    }
    return 0;
}

} // namespace

// The median keeps one missed beat from shifting the tempo. Beats at 0, 0.5, 1.0, 2.0 and 2.5 give
// sorted intervals 0.5, 0.5, 0.5 and 1.0. The middle two average 0.5 s, so the tempo is 120.0 BPM,
// where the mean of 0.625 s would give 96.
std::string BeatSummary(const std::vector<double>& beats)
{
    const std::string count = std::to_string(beats.size()) + (beats.size() == 1 ? " beat" : " beats");
    // With fewer than two beats there is no interval, and the median below would index an empty
    // list.
    if (beats.size() < 2) return count + ", tempo unknown (fewer than two beats)";
    std::vector<double> intervals;
    for (size_t i = 1; i < beats.size(); ++i) intervals.push_back(beats[i] - beats[i - 1]);
    std::sort(intervals.begin(), intervals.end());
    const size_t middle = intervals.size() / 2;
    const double median = intervals.size() % 2 ? intervals[middle] : (intervals[middle - 1] + intervals[middle]) / 2.0;
    char text[96];
    std::snprintf(text, sizeof text, ", tempo %.1f BPM (median interval %.3f s)", 60.0 / median, median);
    return count + text;
}

std::string TrackerSummary(const platform::BeatAnalysis& analysis)
{
    char text[160];
    std::snprintf(text, sizeof text, "%zu beats, tempo %.1f BPM, confidence %.2f (whole-song tracker)",
                  analysis.beats.size(), analysis.tempoBpm, analysis.confidence);
    return text + (analysis.confident ? std::string() : "; not confident: " + analysis.doubt);
}

namespace {

// The detector runs over the whole clip even with --tracker, because its beat count goes into the
// plot title and its beats and levels into the plot.
int RunSong(const BeatsOptions& options)
{
    std::string error;
    engine::AudioClipPtr clip = engine::AudioClip::Load(options.songPath, error);
    if (!clip) {
        std::fprintf(stderr, "zorvane: song %s: %s\n", options.songPath.c_str(), error.c_str());
        return 2;
    }
    RegisterModuleTypes();
    engine::EngineConfig config;
    // Time advances by frame and not by the wall clock, so the song need not be played in real
    // time and beat times fall on frame times.
    config.clock = std::make_unique<engine::FixedClock>(options.fps);
    engine::Engine engine(std::move(config));
    engine::Scene& scene = engine.CreateScene("Beats");
    engine::GameObject& song = scene.AddRoot(std::make_unique<engine::GameObject>("Song"));
    auto& source = song.AddComponent<engine::AudioSource>();
    source.clip = clip;
    auto& detector = song.AddComponent<AudioProcessor>();
    if (options.gThresh) detector.gThresh = *options.gThresh;
    std::vector<double> beats;
    std::vector<Bands> levels;
    // The listeners are attached before the scene wakes and the first step runs, so no early beat
    // or spectrum is lost.
    detector.onBeat.AddListener([&] { beats.push_back(engine.TimeSinceStart()); });
    detector.onSpectrum.AddListener([&](std::span<const float> averages) {
        Bands bands{};
        // The span owns no data, so the values are copied out. It must hold at least twelve of
        // them.
        std::copy_n(averages.begin(), bands.size(), bands.begin());
        levels.push_back(bands);
    });
    engine.Wake(scene);
    source.Play();
    // Rounds a partial last frame up and adds two more: 10.01 s at 30 frames per second is 300.3,
    // so 301 + 2 = 303 steps.
    const auto frames = static_cast<int64_t>(std::ceil(clip->Length() * options.fps)) + 2;
    for (int64_t f = 0; f < frames; ++f) engine.Step();
    std::string summary = BeatSummary(beats);
    platform::BandPlotText text;
    if (options.tracker) {
        const std::unique_ptr<platform::BeatTracker> tracker = platform::MakeBeatTracker();
        const std::optional<platform::BeatAnalysis> analysis =
            platform::TrackSongFile(options.songPath, *tracker, error);
        if (!analysis) {
            std::fprintf(stderr, "zorvane: song %s: %s\n", options.songPath.c_str(), error.c_str());
            return 2;
        }
        text.trackerBeats = analysis->beats;
        text.showTracker = true;
        for (double t : text.trackerBeats) std::printf("%.3f\n", t);
        // The full summary is printed, then replaced below by a shorter one comparing tracker and
        // detector for the plot title.
        summary = TrackerSummary(*analysis);
        std::printf("# %s\n", summary.c_str());
        char both[96];
        std::snprintf(both, sizeof both, "tracker %zu beats at %.1f BPM, detector %zu beats", analysis->beats.size(),
                      analysis->tempoBpm, beats.size());
        summary = both;
    } else {
        for (double t : beats) std::printf("%.3f\n", t);
        std::printf("# %s\n", summary.c_str());
    }
    text.title = std::filesystem::path(options.songPath).filename().string() + ": " + summary;
    // Half the sample rate is the highest frequency the samples can hold, for example 22050 Hz at
    // 44100.
    text.nyquistHz = clip->Frequency() / 2.0;
    // The plot comes last, so a failure here returns 2 although the beats are already printed.
    if (!options.plotPath.empty() &&
        !platform::WriteBandPlot(options.plotPath, levels, beats, options.fps, text, error)) {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        return 2;
    }
    return 0;
}

} // namespace

int RunBeats(const BeatsOptions& options)
{
    // Standard output is the beat list; a song that does not decode is reported by our own error,
    // not by the decoder library's lines before it.
    platform::Log::SetSink(nullptr);
    // These checks come before either path, so a bad --fps is refused even with --bands-csv, which
    // does not use it.
    if (options.fps <= 0 || options.fps > 240) {
        std::fprintf(stderr, "zorvane: --fps must be between 1 and 240\n");
        return 2;
    }
    if (options.gThresh && !std::isfinite(*options.gThresh)) {
        std::fprintf(stderr, "zorvane: --gthresh must be a finite number\n");
        return 2;
    }
    if (!options.bandsCsvPath.empty() && options.tracker) {
        std::fprintf(stderr, "zorvane: --tracker tracks a SONG, not --bands-csv\n");
        return 2;
    }
    // When both inputs are given, the bands file is used and the song is ignored.
    if (!options.bandsCsvPath.empty()) return RunBandsCsv(options);
    if (options.songPath.empty()) {
        std::fprintf(stderr, "zorvane: beats needs a SONG or --bands-csv FILE\n");
        return 2;
    }
    return RunSong(options);
}

// The options are bound to fields of m_options, which parsing fills in, so this object must
// outlive the parse. Neither input is marked required, since either will do; RunBeats reports when
// both are absent.
BeatsCommand::BeatsCommand(CLI::App& app)
{
    m_command = app.add_subcommand("beats", "print the beats the detector hears in a song");
    m_command->add_option("song", m_options.songPath, "song file");
    m_command->add_option("--bands-csv", m_options.bandsCsvPath, "12 band averages per frame instead of a song");
    m_command->add_option("--gthresh", m_options.gThresh, "tempo-deviation penalty factor");
    m_command->add_option("--fps", m_options.fps, "frames per second")->capture_default_str();
    m_command->add_option("--plot", m_options.plotPath, "write a picture of the band levels and beats (PNG)");
    m_command->add_flag("--tracker", m_options.tracker, "print the whole-song beat tracker's beats and tempo");
}

} // namespace zorvane::app
