#include "app/BeatsCommand.hpp"
#include "app/BundleCommand.hpp"
#include "app/EffectsSheet.hpp"
#include "app/Headless.hpp"
#include "app/IntrosSheet.hpp"
#include "app/Limits.hpp"
#include "app/LocateCommand.hpp"
#include "app/Preview.hpp"
#include "app/RenderCommand.hpp"
#include "app/SnapshotCommand.hpp"
#include "app/ThemesSheet.hpp"

#include "platform/log/Log.hpp"
#include "platform/video/LibraryLog.hpp"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <exception>
#include <new>

namespace {

using zorvane::app::Headless;
using zorvane::app::HeadlessOptions;

void AddRunOptions(CLI::App& command, HeadlessOptions& options)
{
    command.add_option("--launch", options.launchPath, "launch parameters (JSON)")->required();
    command.add_option("--session", options.sessionPath, "timed host messages, taps and keys (JSON)");
    command.add_option("--fps", options.fps, "frames per second of the fixed clock")->capture_default_str();
    command.add_option("--seed", options.seed, "seed of the random source")->capture_default_str();
    command.add_option("--assets", options.assetDirectory, "asset folder")->capture_default_str();
}

// CLI::Range lets nan through; every number from outside must also be finite.
CLI::Validator FiniteRange(double low, double high)
{
    return CLI::Validator(
        [low, high](std::string& text) {
            double value = 0.0;
            if (!CLI::detail::lexical_cast(text, value)) return std::string("not a number: ") + text;
            const std::string problem = zorvane::app::RangeProblem(value, low, high);
            return problem.empty() ? problem : text + " " + problem;
        },
        zorvane::app::LimitText(low) + " to " + zorvane::app::LimitText(high));
}

int Run(const HeadlessOptions& options, double seconds, bool printBeats)
{
    std::string error;
    auto run = Headless::Start(options, error);
    if (!run) {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        return 2;
    }
    zorvane::app::BeatFrames beats;
    beats.Attach(run->Engine());
    run->RunSeconds(seconds);
    if (printBeats) std::printf("%s\n", beats.Text().c_str());
    return 0;
}

} // namespace

int Main(int argc, char** argv)
{
    zorvane::platform::QuietMediaLibraryLogs();
    CLI::App app{"Zorvane: music videos from a song, photos and a theme"};
    app.require_subcommand(1);

    HeadlessOptions options;
    options.assetDirectory = zorvane::app::DefaultAssetDirectory();
    double seconds = 5.0;
    CLI::App* run = app.add_subcommand("run", "run the module headless on the fixed clock and print its log");
    AddRunOptions(*run, options);
    run->add_option("--seconds", seconds, "engine seconds to run")
        ->capture_default_str()
        ->check(FiniteRange(0.0, zorvane::app::kMaxEngineSeconds));

    bool printBeats = false;
    run->add_flag("--print-beats", printBeats, "at the end, print the frames in which the detector heard a beat");

    zorvane::app::PreviewOptions preview;
    preview.run.assetDirectory = options.assetDirectory;
    CLI::App* previewCommand = app.add_subcommand("preview", "play the module live in a window, with sound");
    AddRunOptions(*previewCommand, preview.run);
    previewCommand->add_flag("--host-stdin", preview.hostStandardInput,
                             "answer song and photo pickers from JSON lines on standard input, not a file chooser");
    previewCommand->add_option("--seconds", preview.seconds, "stop after this many engine seconds (0: when closed)")
        ->capture_default_str()
        ->check(FiniteRange(0.0, zorvane::app::kMaxEngineSeconds));
    previewCommand->add_flag("--print-beats", preview.printBeats, "at the end, print the frames of the beats heard");

    zorvane::app::LocateOptions locate;
    locate.run.assetDirectory = options.assetDirectory;
    CLI::App* locateCommand = app.add_subcommand("locate", "print where widgets are on the screen at a time");
    AddRunOptions(*locateCommand, locate.run);
    locateCommand->add_option("--at", locate.atSeconds, "engine seconds")
        ->capture_default_str()
        ->check(FiniteRange(0.0, zorvane::app::kMaxEngineSeconds));
    locateCommand->add_option("paths", locate.paths, "scene object paths")->required();

    zorvane::app::BeatsOptions beats;
    CLI::App* beatsCommand = app.add_subcommand("beats", "print the beats the detector hears in a song");
    beatsCommand->add_option("song", beats.songPath, "song file");
    beatsCommand->add_option("--bands-csv", beats.bandsCsvPath, "12 band averages per frame instead of a song");
    beatsCommand->add_option("--gthresh", beats.gThresh, "tempo-deviation penalty factor");
    beatsCommand->add_option("--fps", beats.fps, "frames per second")->capture_default_str();
    beatsCommand->add_option("--plot", beats.plotPath, "write a picture of the band levels and beats (PNG)");

    zorvane::app::SnapshotOptions snapshot;
    snapshot.run.assetDirectory = options.assetDirectory;
    CLI::App* snapshotCommand = app.add_subcommand("snapshot", "write the frame the camera sees at a time (PNG)");
    AddRunOptions(*snapshotCommand, snapshot.run);
    snapshotCommand->add_option("--at", snapshot.atSeconds, "engine seconds")
        ->required()
        ->check(FiniteRange(0.0, zorvane::app::kMaxEngineSeconds));
    snapshotCommand->add_option("-o", snapshot.outputPath, "output PNG")->required();
    snapshotCommand->add_option("--width", snapshot.width, "frame width in pixels")
        ->capture_default_str()
        ->check(CLI::Range(1, zorvane::app::kMaxSnapshotSide));
    snapshotCommand->add_option("--height", snapshot.height, "frame height in pixels")
        ->capture_default_str()
        ->check(CLI::Range(1, zorvane::app::kMaxSnapshotSide));

    zorvane::app::RenderOptions render;
    render.run.assetDirectory = options.assetDirectory;
    CLI::App* renderCommand =
        app.add_subcommand("render", "record the composition to MP4 headless, faster than real time");
    AddRunOptions(*renderCommand, render.run);
    renderCommand->add_option("-o", render.outputFolder, "output folder")->capture_default_str();
    renderCommand->add_flag("--quiet", render.quiet, "no progress bar");
    renderCommand->add_option("--log", render.logPath, "write the module's log to this file");

    std::string sheetPhoto;
    std::string sheetPath;
    CLI::App* effectsCommand =
        app.add_subcommand("effects", "a contact sheet of the twenty effect options on one photo");
    effectsCommand->add_option("photo", sheetPhoto, "photo file")->required();
    effectsCommand->add_option("-o", sheetPath, "output PNG")->required();

    const zorvane::app::BundleCommand bundle(app);
    const zorvane::app::ThemesCommand themes(app, options.assetDirectory);
    const zorvane::app::IntrosCommand intros(app, options.assetDirectory);

    CLI11_PARSE(app, argc, argv);
    if (bundle.Parsed()) return bundle.Run();
    if (themes.Parsed()) return themes.Run();
    if (intros.Parsed()) return intros.Run();
    if (effectsCommand->parsed()) {
        // The module's log lines (its handlers log as they run) are not the sheet's business.
        zorvane::platform::Log::SetSink(nullptr);
        std::string error;
        if (zorvane::app::WriteEffectsSheet(sheetPhoto, sheetPath, error)) return 0;
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        return 2;
    }
    if (renderCommand->parsed()) return zorvane::app::RunRender(render);
    if (snapshotCommand->parsed()) return zorvane::app::RunSnapshot(snapshot);
    if (run->parsed()) return Run(options, seconds, printBeats);
    if (previewCommand->parsed()) return zorvane::app::RunPreview(preview);
    if (locateCommand->parsed()) return zorvane::app::RunLocate(locate);
    if (beatsCommand->parsed()) return zorvane::app::RunBeats(beats);
    return 0;
}

int main(int argc, char** argv)
{
    // Past a file-size limit a write then fails with EFBIG and is cleaned up, instead of the
    // signal killing the process mid-file.
    std::signal(SIGXFSZ, SIG_IGN);
    // Whatever escapes a command ends here with one line, never as an abort.
    try {
        return Main(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "zorvane: out of memory\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zorvane: unexpected failure: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "zorvane: unexpected failure\n");
    }
    return 4;
}
