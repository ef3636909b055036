#include "app/MakeCommand.hpp"

#include "app/Limits.hpp"
#include "app/ModuleLog.hpp"
#include "app/NameMatch.hpp"
#include "app/RenderCommand.hpp"
#include "app/ScreenMap.hpp"
#include "engine/core/SceneReader.hpp"
#include "engine/render/SpriteAssets.hpp"
#include "engine/ui/Widgets.hpp"
#include "platform/audio/SongTags.hpp"
#include "platform/file/MoveFile.hpp"
#include "platform/image/ImageLoader.hpp"
#include "zorvane/ModuleTypes.hpp"
#include "zorvane/media/BeatCuts.hpp"
#include "zorvane/particles/ParticleTextController.hpp"
#include "zorvane/themes/ThemeController.hpp"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <unistd.h>

namespace zorvane::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A step of the generated session: entries a little apart, as a person taps.
constexpr double kTapGap = 0.3;
// The intro scene loads on the next frame and picks the classic intro after a second; a person
// waits for it before choosing.
constexpr double kIntroSceneWait = 1.5;

void Fail(const std::string& message)
{
    std::fprintf(stderr, "zorvane: %s\n", message.c_str());
}

// A folder of its own for the run's launch file and cover art, removed at the end.
class WorkFolder {
public:
    bool Make(std::string& error)
    {
        std::string pattern = (fs::temp_directory_path() / "zorvane-make-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            error = std::string("cannot make a temporary folder: ") + std::strerror(errno);
            return false;
        }
        m_path = pattern;
        return true;
    }
    ~WorkFolder()
    {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    [[nodiscard]] const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

bool WriteFile(const std::string& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// The host joins paths with "?", so a path holding one would be split apart.
std::string PathProblem(const std::string& what, const std::string& path)
{
    if (path.empty()) return what + ": an empty path";
    if (path.find('?') != std::string::npos) return what + " " + path + ": a path with '?' cannot be handed over";
    return {};
}

std::string Absolute(const std::string& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

// Loads every photo (small, in parallel) to refuse one that will not load before the run.
std::string PhotoProblem(const std::vector<std::string>& photos)
{
    std::vector<std::future<std::string>> checks;
    for (const std::string& photo : photos)
        checks.push_back(std::async(std::launch::async, [photo] {
            const platform::ImageLoadResult result = platform::LoadImageFile(photo, 64);
            return result.image ? std::string() : "photo " + photo + ": " + result.error;
        }));
    std::string problem;
    for (auto& check : checks)
        if (std::string p = check.get(); problem.empty()) problem = std::move(p);
    return problem;
}

std::string SongNameFor(const platform::SongTags& tags, const std::string& path)
{
    std::string name = tags.title.empty() ? fs::path(path).stem().string() : tags.title;
    // The song descriptor is joined with "?": a question mark in the name is written full-width.
    for (size_t at = name.find('?'); at != std::string::npos; at = name.find('?', at))
        name.replace(at, 1, "\xEF\xBC\x9F");
    return name;
}

// The effect options of the edit scene: their labels, buttons and handlers.
std::vector<ScreenMap::Option> EffectOptions(const engine::Scene& scene)
{
    std::vector<ScreenMap::Option> options;
    for (ScreenMap::Option& option : ScreenMap(scene).LabelledButtons("EffectsController"))
        if (option.operation == "SelectNone" || option.operation.rfind("Start", 0) == 0) options.push_back(option);
    return options;
}

// Builds the session a person's taps make, from the screens as they are laid out.
class SessionWriter {
public:
    SessionWriter(const engine::Scene& edit, const engine::Scene* intro) : m_edit(edit), m_intro(intro) {}

    void Message(const std::string& object, const std::string& operation, const std::string& text)
    {
        m_entries.push_back(
            {{"at", m_at}, {"message", {{"object", object}, {"operation", operation}, {"text", text}}}});
        m_at += kTapGap;
    }
    void Tap(const std::string& path)
    {
        m_entries.push_back({{"at", m_at}, {"tap", path}});
        m_at += kTapGap;
    }
    void Type(const std::string& path, const std::string& text)
    {
        m_entries.push_back({{"at", m_at}, {"type", path}, {"text", text}});
        m_at += kTapGap;
    }
    void Wait(double seconds) { m_at += seconds; }

    // Taps the control bound to component.operation on the edit screen, first tapping what
    // shows it when it sits in a hidden panel. False with `error` when the screen has none.
    bool TapEdit(const std::string& component, const std::string& operation, std::string& error,
                 const std::string& argument = {})
    {
        return TapIn(m_edit, component, operation, error, argument);
    }
    bool TapIntro(const std::string& component, const std::string& operation, std::string& error,
                  const std::string& argument = {})
    {
        if (!m_intro) {
            error = "the intro screen is missing";
            return false;
        }
        return TapIn(*m_intro, component, operation, error, argument);
    }
    void ShowAndTap(const engine::Scene& scene, const std::string& path)
    {
        Reveal(scene, path);
        Tap(path);
    }
    // After this the panels opened so far are closed again: the next control in one is revealed.
    void PanelsClosed() { m_opened.clear(); }

    // The input fields of the dialog that holds the button, top to bottom.
    std::vector<std::string> FieldsBeside(const engine::Scene& scene, const std::string& buttonPath) const
    {
        const engine::GameObject* object = scene.Find(buttonPath);
        for (const engine::GameObject* holder = object ? object->Parent() : nullptr; holder;
             holder = holder->Parent()) {
            std::vector<std::string> fields;
            CollectFields(*holder, fields);
            if (!fields.empty()) return fields;
        }
        return {};
    }

    [[nodiscard]] const json& Entries() const { return m_entries; }
    [[nodiscard]] double At() const { return m_at; }

private:
    bool TapIn(const engine::Scene& scene, const std::string& component, const std::string& operation,
               std::string& error, const std::string& argument)
    {
        const std::string path = ScreenMap(scene).ButtonFor(component, operation, argument);
        if (path.empty()) {
            error = std::string(&scene == &m_edit ? "the edit screen" : "the intro screen") + " has no control for " +
                    component + "." + operation;
            return false;
        }
        ShowAndTap(scene, path);
        return true;
    }

    // A person opens the hidden panels around a control before tapping it: for each hidden
    // object above it, the button that shows it.
    void Reveal(const engine::Scene& scene, const std::string& path)
    {
        std::vector<const engine::GameObject*> hidden;
        for (const engine::GameObject* o = scene.Find(path); o; o = o->Parent())
            if (!o->ActiveSelf()) hidden.insert(hidden.begin(), o);
        for (const engine::GameObject* panel : hidden) {
            if (!m_opened.insert(panel).second) continue;
            const std::string opener = OpenerOf(scene, *panel);
            if (!opener.empty()) Tap(opener);
        }
    }

    static std::string OpenerOf(const engine::Scene& scene, const engine::GameObject& panel)
    {
        std::string found;
        std::function<void(const engine::GameObject&)> walk = [&](const engine::GameObject& o) {
            if (const auto* button = o.GetComponent<engine::Button>(); button && found.empty())
                for (const engine::Binding& b : button->onClick.bindings)
                    if (b.component == "GameObject" && b.operation == "SetActive" && b.target.Get() == &panel &&
                        (b.argument.kind != engine::ArgKind::Bool || b.argument.flag) && o.ActiveSelf())
                        found = o.Path();
            for (const auto& child : o.Children()) walk(*child);
        };
        for (const auto& root : scene.Roots()) walk(*root);
        return found;
    }

    static void CollectFields(const engine::GameObject& o, std::vector<std::string>& fields)
    {
        if (o.GetComponent<engine::InputField>()) fields.push_back(o.Path());
        for (const auto& child : o.Children()) CollectFields(*child, fields);
    }

    const engine::Scene& m_edit;
    const engine::Scene* m_intro;
    std::set<const engine::GameObject*> m_opened;
    json m_entries = json::array();
    double m_at = 0.2;
};

struct Checked {
    std::string songPath, songName, thumbPath;
    std::vector<std::string> photos;
    std::string theme, intro, profileImage;
    std::string outputFolder, finalPath, logPath;
};

// Everything that can be checked before the module starts. False after printing the problem.
bool CheckArguments(const MakeOptions& options, Checked& checked, const std::string& workFolder)
{
    std::string problem = PathProblem("song", options.song);
    if (options.song.empty() || options.photos.empty()) problem = "make needs a SONG and at least one PHOTO";
    for (const std::string& photo : options.photos)
        if (problem.empty()) problem = PathProblem("photo", photo);
    if (problem.empty() && !options.profileImage.empty())
        problem = PathProblem("--profile-image", options.profileImage);
    if (problem.empty() && (!options.text1.empty() || !options.text2.empty()) && options.intro.empty())
        problem = "--text1 and --text2 are the intro's lines: they need --intro NAME";
    if (problem.empty() && !options.intro.empty() && options.text1.empty())
        problem = "--intro needs its first line: --text1 TEXT";
    if (problem.empty() && !options.cuts.empty() && !ParsePhotoCuts(options.cuts))
        problem = "--cuts takes fixed, beats or beats:N (N from 1 to " + std::to_string(kMostBeatsPerPhoto) + ")";
    // The host always sends the theme the person picked; its picker starts on Lovely Rain.
    checked.theme = "Lovely Rain";
    if (problem.empty() && !options.theme.empty()) {
        if (auto name = MatchName(options.theme, [] {
                std::vector<NamedChoice> choices;
                for (const std::string& theme : ThemeController::HostThemeNames()) choices.push_back({theme, {}});
                return choices;
            }()))
            checked.theme = *name;
        else problem = "unknown theme '" + options.theme + "' (zorvane make --list shows the names)";
    }
    if (problem.empty() && !options.intro.empty()) {
        if (auto name = MatchName(options.intro, IntroChoices())) checked.intro = *name;
        else problem = "unknown intro '" + options.intro + "' (zorvane make --list shows the names)";
    }
    if (!problem.empty()) return Fail(problem), false;

    // Where the video goes: a name of the person's, or the recorder's own in the current folder.
    std::error_code ec;
    if (options.output.empty()) {
        checked.outputFolder = fs::current_path(ec).string();
    } else {
        checked.finalPath = Absolute(options.output);
        checked.outputFolder = fs::path(checked.finalPath).parent_path().string();
        if (fs::is_directory(checked.finalPath, ec))
            return Fail("-o " + options.output + " is a folder; -o names the video file"), false;
        if (!options.force && fs::exists(checked.finalPath, ec))
            return Fail(options.output + " exists (--force replaces it)"), false;
    }
    if (!fs::is_directory(checked.outputFolder, ec) || ::access(checked.outputFolder.c_str(), W_OK) != 0)
        return Fail("the folder " + checked.outputFolder + " is not there or cannot be written"), false;
    checked.logPath = !options.logPath.empty()    ? options.logPath
                      : checked.finalPath.empty() ? (fs::path(checked.outputFolder) / "zorvane.log").string()
                                                  : fs::path(checked.finalPath).replace_extension(".log").string();

    // The song and the photos are read now, so a bad one stops the command before it renders.
    checked.songPath = Absolute(options.song);
    const platform::SongTags tags = platform::ReadSongTags(checked.songPath);
    if (!tags.playable) return Fail("song " + options.song + ": " + tags.error), false;
    for (const std::string& photo : options.photos) checked.photos.push_back(Absolute(photo));
    std::vector<std::string> pictures = checked.photos;
    if (!options.profileImage.empty()) pictures.push_back(checked.profileImage = Absolute(options.profileImage));
    if (const std::string bad = PhotoProblem(pictures); !bad.empty()) return Fail(bad), false;

    checked.songName = SongNameFor(tags, options.song);
    checked.thumbPath = checked.photos.front();
    if (!tags.coverArt.empty()) {
        const std::string cover = workFolder + "/cover" + tags.coverExtension;
        if (WriteFile(cover, tags.coverArt.data(), tags.coverArt.size()) && platform::LoadImageFile(cover, 64).image)
            checked.thumbPath = cover;
    }
    return true;
}

json LaunchFor(const MakeOptions& options, const Checked& checked)
{
    json launch = {
        {"audioPath", checked.songPath + "?" + checked.songName + "?" + checked.thumbPath},
        {"downloadedImage", checked.photos.front()},
        {"themeType", "inApp"},
        {"profileName", options.profileName},
        {"width", options.width},
        {"height", options.height},
    };
    launch["transitionThemeName"] = checked.theme;
    if (!checked.profileImage.empty()) launch["profileImage"] = checked.profileImage;
    if (!options.cuts.empty()) launch["photoCuts"] = options.cuts;
    return launch;
}

// The taps and typing of a person who makes this video. False after printing the problem.
bool WriteSession(const MakeOptions& options, const Checked& checked, Headless& run, SessionWriter& session)
{
    const engine::Scene& edit = *run.Engine().Scenes().front();
    std::string error;
    // The host hands over the photos the person picked.
    if (checked.photos.size() > 1) {
        std::string list;
        for (const std::string& photo : checked.photos) list += (list.empty() ? "" : "?") + photo;
        session.Message("ImageController", "GetImagesFromAndroid", list);
    }
    if (!options.effect.empty()) {
        const std::vector<ScreenMap::Option> effects = EffectOptions(edit);
        std::vector<NamedChoice> choices;
        for (const ScreenMap::Option& option : effects) choices.push_back({option.label, {}});
        const auto label = MatchName(options.effect, choices);
        if (!label) return Fail("unknown effect '" + options.effect + "' (zorvane make --list shows the names)"), false;
        for (const ScreenMap::Option& option : effects)
            if (option.label == *label) session.ShowAndTap(edit, option.path);
        if (!session.TapEdit("EffectsController", "DoneClick", error)) return Fail(error), false;
        session.PanelsClosed();
    }
    if (!options.caption.empty()) {
        if (ParticleTextController::Instance && !ParticleTextController::Instance->textActive)
            return Fail("the " + checked.theme + " theme has no caption: leave out --caption"), false;
        if (!session.TapEdit("ParticleTextController", "EditButtonClick", error)) return Fail(error), false;
        const std::string ok = ScreenMap(edit).ButtonFor("ParticleTextController", "clickedOk");
        const std::vector<std::string> fields = session.FieldsBeside(edit, ok);
        if (ok.empty() || fields.empty()) return Fail("the edit screen has no caption dialog"), false;
        session.Type(fields.front(), options.caption);
        session.Tap(ok);
        session.PanelsClosed();
    }
    if (!checked.intro.empty()) {
        std::unique_ptr<engine::Scene> intro =
            ReadSceneNamed((fs::path(options.assetDirectory) / "scenes").string(), "IntroScene", error);
        if (!intro) return Fail("the intro screen cannot be read: " + error), false;
        if (!session.TapEdit("IntroController", "OpenIntroScene", error)) return Fail(error), false;
        session.Wait(kIntroSceneWait);
        ScreenMap screen(*intro);
        const std::string option = "Open" + checked.intro.substr(0, checked.intro.size() - 5) + "Theme";
        std::string optionPath = screen.ButtonFor("IntoSceneIntroController", option);
        if (optionPath.empty() && checked.intro == "TravelTheme")
            optionPath = screen.ButtonFor("IntoSceneIntroController", "OpenTraveltheme");
        const std::string edit = screen.ButtonFor("EditTextController", "OpenEditTextPanel", checked.intro);
        const std::string ok = screen.ButtonFor("EditTextController", "clickedOk");
        const std::string leave = screen.ButtonFor("EditTextController", "GoToEditScreen");
        const std::vector<std::string> fields = session.FieldsBeside(*intro, ok);
        if (optionPath.empty() || edit.empty() || ok.empty() || leave.empty() || fields.empty())
            return Fail("the intro screen has no controls for the " + checked.intro + " intro and its text"), false;
        session.Tap(optionPath);
        session.Tap(edit);
        session.Type(fields.front(), options.text1);
        if (!options.text2.empty() && fields.size() > 1) session.Type(fields[1], options.text2);
        session.Tap(ok);
        session.Tap(leave);
        session.PanelsClosed();
    }
    if (!session.TapEdit("SavingController", "OpenWatermarkDialog", error) ||
        !session.TapEdit("SavingController", options.noWatermark ? "WithoutWatermark" : "WithWatermark", error))
        return Fail(error), false;
    return true;
}

void PrintList(const std::string& assetDirectory)
{
    std::printf("Themes:\n");
    for (const std::string& theme : ThemeNames()) std::printf("  %s\n", theme.c_str());
    std::printf("Effects:\n");
    for (const std::string& effect : EffectLabels(assetDirectory)) std::printf("  %s\n", effect.c_str());
    std::printf("Intros:\n");
    for (const NamedChoice& intro : IntroChoices())
        std::printf("  %-16s (%s)\n", intro.name.c_str(), intro.aliases.front().c_str());
}

} // namespace

std::vector<std::string> ThemeNames()
{
    return ThemeController::HostThemeNames();
}

std::vector<std::string> EffectLabels(const std::string& assetDirectory)
{
    const platform::Log::Sink previous = platform::Log::SetSink(nullptr);
    RegisterModuleTypes();
    engine::EngineConfig config;
    config.sceneDirectory = assetDirectory + "/scenes";
    config.spriteLoader = [](std::string_view) { return engine::SpritePtr(); };
    engine::Engine engine(std::move(config));
    std::string error;
    std::vector<std::string> labels;
    if (auto scene = ReadSceneNamed(assetDirectory + "/scenes", "EditScene", error))
        for (const ScreenMap::Option& option : EffectOptions(*scene)) labels.push_back(option.label);
    platform::Log::SetSink(previous);
    return labels;
}

int RunMake(const MakeOptions& options)
{
    if (options.list) {
        PrintList(options.assetDirectory);
        return kExitOk;
    }
    WorkFolder work;
    std::string error;
    if (!work.Make(error)) return Fail(error), kExitNoVideo;
    Checked checked;
    {
        // The log file is not open yet, and standard output is for the video's path: what the
        // libraries say of a bad file is left out, the problem is reported in a line of ours.
        const platform::Log::Sink previous = platform::Log::SetSink(nullptr);
        const bool good = CheckArguments(options, checked, work.Path());
        platform::Log::SetSink(previous);
        if (!good) return kExitUsage;
    }

    const std::string launchPath = work.Path() + "/launch.json";
    const std::string launchText = LaunchFor(options, checked).dump(2);
    if (!WriteFile(launchPath, launchText.data(), launchText.size()))
        return Fail("cannot write " + launchPath), kExitNoVideo;
    ModuleLog log;
    if (!log.Open(checked.logPath, options.verbose, error)) return Fail(error), kExitUsage;

    HeadlessOptions runOptions;
    runOptions.launchPath = launchPath;
    runOptions.assetDirectory = options.assetDirectory;
    runOptions.recordingFolder = checked.outputFolder;
    runOptions.encoder = options.encoder;
    runOptions.seed = options.seed;
    auto run = Headless::Start(runOptions, error);
    if (!run) return Fail(error), kExitUsage;
    // The first frame opens the theme, so what it offers (a caption) is known before any tap.
    const engine::Sprite* scenePhoto = PhotoShown();
    run->RunFrame();
    SessionWriter writer(*run->Engine().Scenes().front(), nullptr);
    if (!WriteSession(options, checked, *run, writer)) return kExitUsage;
    std::string sessionProblem;
    std::string parseError;
    // In the log, so the run can be replayed with `zorvane render`.
    platform::Log::Write("make: launch " + LaunchFor(options, checked).dump());
    platform::Log::Write("make: session " + writer.Entries().dump());
    auto entries = ParseSession(writer.Entries(), "make", parseError);
    if (!entries) return Fail(parseError), kExitNoVideo;
    run->Session() = SessionPlayer(std::move(*entries));
    run->Session().onProblem = [&sessionProblem](const std::string& problem) {
        platform::Log::Write("make: " + problem);
        if (sessionProblem.empty()) sessionProblem = problem;
    };

    const RecordOutcome outcome = RecordUntilShared(*run, !options.quiet, scenePhoto);
    if (!sessionProblem.empty())
        Fail("the edit screen did not answer a tap as a person would expect: " + sessionProblem);
    if (outcome.path.empty()) {
        Fail("the module's log is in " + checked.logPath);
        return kExitNoVideo;
    }
    if (!checked.finalPath.empty()) {
        if (!platform::MoveFile(outcome.path, checked.finalPath, options.force, error)) {
            Fail("the video is at " + outcome.path + ", not renamed to " + checked.finalPath + ": " + error);
            return kExitNoVideo;
        }
    }
    // The path printed is the final one.
    std::printf("%s\n", checked.finalPath.empty() ? outcome.path.c_str() : checked.finalPath.c_str());
    if (!outcome.incomplete.empty()) Fail("the video is written, but " + outcome.incomplete);
    return outcome.exitCode != kExitOk ? outcome.exitCode : sessionProblem.empty() ? kExitOk : kExitNoVideo;
}

} // namespace zorvane::app
