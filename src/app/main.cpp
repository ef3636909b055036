#include "app/BeatsCommand.hpp"
#include "app/BundleCommand.hpp"
#include "app/EffectsSheet.hpp"
#include "app/Headless.hpp"
#include "app/IntrosSheet.hpp"
#include "app/LocateCommand.hpp"
#include "app/MakeCommand.hpp"
#include "app/Preview.hpp"
#include "app/RenderCommand.hpp"
#include "app/RunCommand.hpp"
#include "app/SnapshotCommand.hpp"
#include "app/ThemesSheet.hpp"

#include "platform/file/RemoveOnSignal.hpp"
#include "platform/video/LibraryLog.hpp"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <new>

namespace {

// Parses the command line; -1 to go on, else the exit code: 0 after --help or --version, 2 with
// one line and a hint for a usage error.
int Parse(CLI::App& app, int argc, char** argv)
{
    // The first word without a leading dash is taken as the command. This holds because the
    // options before a command, --help and --version, take no value; a new one with a value would
    // have that value mistaken for the command.
    std::string command;
    for (int i = 1; i < argc && command.empty(); ++i)
        if (argv[i][0] != '-') command = argv[i];
    std::string names;
    bool known = false;
    // An empty filter lists the registered commands; the call without an argument would list only
    // the parsed ones, and nothing has been parsed yet.
    for (const CLI::App* sub : app.get_subcommands({})) {
        names += (names.empty() ? "" : ", ") + sub->get_name();
        known = known || sub->get_name() == command;
    }
    const std::string hint =
        known ? "Run 'zorvane " + command + " --help' for its options." : "Run 'zorvane --help' for the commands.";
    // Caught before the parser runs, so a mistyped command gets the list of valid names. No
    // command at all passes through here and is left to the parser.
    if (!command.empty() && !known) {
        std::fprintf(stderr, "zorvane: unknown command '%s' (the commands are %s). %s\n", command.c_str(),
                     names.c_str(), hint.c_str());
        return 2;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // Success is itself a kind of ParseError, so it must be caught first, or --help would be
        // reported as a usage error.
        return app.exit(e); // --help, --version
    } catch (const CLI::ParseError& e) {
        std::string message = e.what();
        // Keeps the first line only, to hold the report to one line; a message without a line
        // break is kept whole.
        message = message.substr(0, message.find('\n'));
        // A missing -o raises the same error type, but then a command was given, so the parser's
        // own message, which names the option, is kept.
        if (command.empty() && dynamic_cast<const CLI::RequiredError*>(&e)) message = "no command given";
        std::fprintf(stderr, "zorvane: %s. %s\n", message.c_str(), hint.c_str());
        return 2;
    }
    return -1;
}

int Main(int argc, char** argv)
{
    using namespace zorvane::app;
    zorvane::platform::QuietMediaLibraryLogs();
    // Named here, so help shows "zorvane" rather than the path it was started by.
    CLI::App app{"Zorvane: music videos from a song, photos and a theme", "zorvane"};
    app.require_subcommand(1);
    const std::string assets = DefaultAssetDirectory();
    // In the order --help lists them.
    RunCommand run(app, assets);
    PreviewCommand preview(app, assets);
    LocateCommand locate(app, assets);
    BeatsCommand beats(app);
    SnapshotCommand snapshot(app, assets);
    RenderCommand render(app, assets);
    MakeCommand make(app, assets);
    EffectsCommand effects(app, assets);
    BundleCommand bundle(app);
    ThemesCommand themes(app, assets);
    IntrosCommand intros(app, assets);
    app.set_version_flag("--version", ZORVANE_VERSION);

    if (const int code = Parse(app, argc, argv); code >= 0) return code;
    for (const Command* command : std::initializer_list<const Command*>{
             &run, &preview, &locate, &beats, &snapshot, &render, &make, &effects, &bundle, &themes, &intros})
        if (command->Parsed()) return command->Run();
    return 0;
}

} // namespace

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
