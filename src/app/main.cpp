#include "app/BeatsCommand.hpp"
#include "app/BundleCommand.hpp"
#include "app/EffectsSheet.hpp"
#include "app/Headless.hpp"
#include "app/IntrosSheet.hpp"
#include "app/Limits.hpp"
#include "app/LocateCommand.hpp"
#include "app/MakeCommand.hpp"
#include "app/Preview.hpp"
#include "app/RenderCommand.hpp"
#include "app/SnapshotCommand.hpp"
#include "app/ThemesSheet.hpp"

#include "platform/file/RemoveOnSignal.hpp"
#include "platform/log/Log.hpp"
#include "platform/video/LibraryLog.hpp"
#include "platform/video/VideoEncoders.hpp"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <exception>
#include <new>

namespace {

using zorvane::app::Headless;
using zorvane::app::HeadlessOptions;

constexpr const char* kAssetsHelp = "asset folder (default: $ZORVANE_ASSETS, else the one built with)";

void AddRunOptions(CLI::App& command, HeadlessOptions& options)
{
    command.add_option("--launch", options.launchPath, "launch parameters (JSON)")->required();
    command.add_option("--session", options.sessionPath, "timed host messages, taps and keys (JSON)");
    command.add_option("--fps", options.fps, "frames per second of the fixed clock")->capture_default_str();
    command.add_option("--seed", options.seed, "seed of the random source")->capture_default_str();
    command.add_option("--assets", options.assetDirectory, kAssetsHelp);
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

// CLI::Range calls a word "not in range"; a whole number is asked for by name.
CLI::Validator WholeRange(int low, int high)
{
    return CLI::Validator(
        [low, high](std::string& text) {
            int value = 0;
            if (!CLI::detail::lexical_cast(text, value)) return text + " must be a whole number";
            const std::string problem = zorvane::app::RangeProblem(value, low, high);
            return problem.empty() ? problem : text + " " + problem;
        },
        std::to_string(low) + " to " + std::to_string(high));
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

// Parses the command line; -1 to go on, else the exit code: 0 after --help or --version, 2 with
// one line and a hint for a usage error.
int Parse(CLI::App& app, int argc, char** argv)
{
    std::string command;
    for (int i = 1; i < argc && command.empty(); ++i)
        if (argv[i][0] != '-') command = argv[i];
    std::string names;
    bool known = false;
    for (const CLI::App* sub : app.get_subcommands({})) {
        names += (names.empty() ? "" : ", ") + sub->get_name();
        known = known || sub->get_name() == command;
    }
    const std::string hint =
        known ? "Run 'zorvane " + command + " --help' for its options." : "Run 'zorvane --help' for the commands.";
    if (!command.empty() && !known) {
        std::fprintf(stderr, "zorvane: unknown command '%s' (the commands are %s). %s\n", command.c_str(),
                     names.c_str(), hint.c_str());
        return 2;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e); // --help, --version
    } catch (const CLI::ParseError& e) {
        std::string message = e.what();
        message = message.substr(0, message.find('\n'));
        if (command.empty() && dynamic_cast<const CLI::RequiredError*>(&e)) message = "no command given";
        std::fprintf(stderr, "zorvane: %s. %s\n", message.c_str(), hint.c_str());
        return 2;
    }
    return -1;
}

} // namespace

int Main(int argc, char** argv)
{
    zorvane::platform::QuietMediaLibraryLogs();
    // Named here, so help shows "zorvane" rather than the path it was started by.
    CLI::App app{"Zorvane: music videos from a song, photos and a theme", "zorvane"};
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
    locateCommand->add_option("--log", locate.logPath, "the module's log file (default: none)");
    locateCommand->add_flag("--verbose", locate.verbose, "the module's log on standard error");

    zorvane::app::BeatsOptions beats;
    CLI::App* beatsCommand = app.add_subcommand("beats", "print the beats the detector hears in a song");
    beatsCommand->add_option("song", beats.songPath, "song file");
    beatsCommand->add_option("--bands-csv", beats.bandsCsvPath, "12 band averages per frame instead of a song");
    beatsCommand->add_option("--gthresh", beats.gThresh, "tempo-deviation penalty factor");
    beatsCommand->add_option("--fps", beats.fps, "frames per second")->capture_default_str();
    beatsCommand->add_option("--plot", beats.plotPath, "write a picture of the band levels and beats (PNG)");
    beatsCommand->add_flag("--tracker", beats.tracker, "print the whole-song beat tracker's beats and tempo");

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
        ->check(WholeRange(1, zorvane::app::kMaxSnapshotSide));
    snapshotCommand->add_option("--height", snapshot.height, "frame height in pixels")
        ->capture_default_str()
        ->check(WholeRange(1, zorvane::app::kMaxSnapshotSide));

    snapshotCommand->add_option("--log", snapshot.logPath, "the module's log file (default: beside the picture)");
    snapshotCommand->add_flag("--verbose", snapshot.verbose, "the module's log on standard error too");

    zorvane::app::RenderOptions render;
    render.run.assetDirectory = options.assetDirectory;
    CLI::App* renderCommand =
        app.add_subcommand("render", "run a launch and session until the save hands over the video");
    AddRunOptions(*renderCommand, render.run);
    renderCommand->add_option("-o", render.outputFolder, "output folder")->capture_default_str();
    renderCommand->add_flag("--quiet", render.quiet, "no progress bar");
    renderCommand->add_flag("--verbose", render.verbose, "the module's log on standard error too");
    renderCommand->add_option("--log", render.logPath,
                              "the module's log file (default: zorvane.log in the output folder)");

    zorvane::app::MakeOptions make;
    make.assetDirectory = options.assetDirectory;
    CLI::App* makeCommand = app.add_subcommand("make", "make a finished video from a song and photos");
    makeCommand->add_option("song", make.song, "song file (MP3, M4A, OGG, FLAC, WAV...)");
    makeCommand->add_option("photos", make.photos, "photo files (JPEG, PNG, WebP, HEIF), in order");
    makeCommand->add_option("--theme", make.theme, "theme, by the host's name (\"Lovely Rain\")");
    makeCommand->add_option("--effect", make.effect, "effect, by its label (\"Gold\")");
    makeCommand->add_option("--intro", make.intro, "intro, by name (\"ClassicTheme\") or label (\"classic\")");
    makeCommand->add_option("--text1", make.text1, "the intro's first line");
    makeCommand->add_option("--text2", make.text2, "the intro's second line (two-line intros)");
    makeCommand->add_option("--caption", make.caption, "the theme's caption");
    makeCommand->add_option("--profile-name", make.profileName, "name on the profile badge (none: no badge)");
    makeCommand->add_option("--profile-image", make.profileImage, "picture on the profile badge");
    makeCommand->add_flag("--no-watermark", make.noWatermark, "save without the watermark");
    makeCommand->add_option("--cuts", make.cuts, "photo changes: fixed (every 4 s) or beats[:N] (every N beats)");
    makeCommand->add_option("--width", make.width, "the video's width in pixels (9:16 with --height)")
        ->capture_default_str()
        ->check(WholeRange(zorvane::app::kMinVideoWidth, zorvane::app::kMaxVideoWidth));
    makeCommand->add_option("--height", make.height, "the video's height in pixels")
        ->capture_default_str()
        ->check(WholeRange(zorvane::app::kMinVideoWidth * 16 / 9, zorvane::app::kMaxVideoWidth * 16 / 9));
    makeCommand->add_option("-o", make.output, "the video file (default: ZR_<date>.mp4 in the current folder)");
    makeCommand->add_flag("--force", make.force, "replace the -o file if it exists");
    makeCommand->add_option("--encoder", make.encoder, "video encoder (default: the build's first)")
        ->check(CLI::IsMember(zorvane::platform::VideoEncoderNames()));
    makeCommand->add_flag("--quiet", make.quiet, "no progress bar");
    makeCommand->add_flag("--verbose", make.verbose, "the module's log on standard error too");
    makeCommand->add_option("--log", make.logPath, "the module's log file (default: beside the video)");
    makeCommand->add_option("--seed", make.seed, "seed of the random source")->capture_default_str();
    makeCommand->add_option("--assets", make.assetDirectory, kAssetsHelp);
    makeCommand->add_flag("--list", make.list, "print the theme, effect and intro names");

    std::string sheetPhoto;
    std::string sheetPath;
    CLI::App* effectsCommand =
        app.add_subcommand("effects", "a contact sheet of the twenty effect options on one photo");
    effectsCommand->add_option("photo", sheetPhoto, "photo file")->required();
    effectsCommand->add_option("-o", sheetPath, "output PNG")->required();

    const zorvane::app::BundleCommand bundle(app);
    const zorvane::app::ThemesCommand themes(app, options.assetDirectory);
    const zorvane::app::IntrosCommand intros(app, options.assetDirectory);

    app.set_version_flag("--version", ZORVANE_VERSION);
    if (const int code = Parse(app, argc, argv); code >= 0) return code;
    if (makeCommand->parsed()) return zorvane::app::RunMake(make);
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
    // Ctrl-C or a stop mid-run removes the run's own temporary files and log.
    zorvane::platform::InstallRemovalOnSignals();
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
