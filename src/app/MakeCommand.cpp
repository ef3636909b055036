#include "app/MakeCommand.hpp"

#include "app/Limits.hpp"
#include "app/ModuleLog.hpp"
#include "app/NameMatch.hpp"
#include "app/RenderCommand.hpp"
#include "app/ScreenMap.hpp"
#include "engine/core/SceneReader.hpp"
#include "engine/render/SpriteAssets.hpp"
#include "engine/ui/GalleryImage.hpp"
#include "engine/ui/Widgets.hpp"
#include "platform/audio/SongTags.hpp"
#include "platform/file/MoveFile.hpp"
#include "platform/file/OwnedName.hpp"
#include "platform/file/RemoveOnSignal.hpp"
#include "platform/image/ImageLoader.hpp"
#include "platform/json/JsonFile.hpp"
#include "platform/text/Graphemes.hpp"
#include "platform/video/VideoEncoders.hpp"
#include "zorvane/ModuleTypes.hpp"
#include "zorvane/export/RecordingController.hpp"
#include "zorvane/media/BeatCuts.hpp"
#include "zorvane/media/FadeImage.hpp"
#include "zorvane/media/ImageController.hpp"
#include "zorvane/particles/ParticleTextController.hpp"
#include "zorvane/themes/IntroText.hpp"
#include "zorvane/themes/ThemeController.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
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

// Returns nothing, so callers write "return Fail(text), code": the comma operator prints the text
// first and then yields the code.
void Fail(const std::string& message)
{
    std::fprintf(stderr, "zorvane: %s\n", message.c_str());
}

// A folder of its own for the run's launch file and cover art, removed at the end (and its files
// by a signal; what a killed run leaves, a later run removes).
class WorkFolder {
public:
    bool Make(std::string& error)
    {
        m_path = platform::MakeTemporaryFolder("zorvane-make", error);
        if (m_path.empty()) return false;
        m_removals.emplace_back(m_path);
        return true;
    }
    ~WorkFolder()
    {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    [[nodiscard]] const std::string& Path() const { return m_path; }
    // A file about to be written in the folder.
    std::string File(const std::string& name)
    {
        const std::string path = m_path + "/" + name;
        m_removals.emplace_back(path);
        return path;
    }

private:
    std::string m_path;
    std::vector<platform::RemoveOnSignal> m_removals;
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
    try {
        (void)json(path).dump();
    } catch (const json::exception&) {
        return what + " " + json(path).dump(-1, ' ', false, json::error_handler_t::replace) +
               ": the path is not UTF-8 and cannot be handed over; rename the file";
    }
    return {};
}

// Works on the text alone once the current folder is prepended, so the file need not exist:
// "../b.jpg" in /home/a becomes /home/b.jpg. When the current folder cannot be found the path
// comes back as given.
std::string Absolute(const std::string& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

struct Picture {
    std::string what; // "photo" or "--profile-image"
    std::string path;
    bool lightDecode = false; // its decode takes little memory: it may run beside the module
};

// A picture that will not load, or the memory running out while checking one.
struct PictureProblem {
    std::string text;
    bool outOfMemory = false;
};

PictureProblem ProblemOf(const Picture& picture, const std::string& error, bool outOfMemory)
{
    if (outOfMemory)
        return {"out of memory while checking " + picture.what + " " + picture.path + " (the file may be fine)", true};
    return {picture.what + " " + picture.path + ": " + error};
}

// The one to name: the first bad one in the list, unless the memory ran out on another.
PictureProblem FirstProblem(std::vector<PictureProblem> problems)
{
    PictureProblem problem;
    for (PictureProblem& p : problems)
        if (!p.text.empty() && (problem.text.empty() || (p.outOfMemory && !problem.outOfMemory)))
            problem = std::move(p);
    return problem;
}

// What the headers say, nothing decoded: the refusals that need no pixels. The pictures
// before a refused one are decoded, small, so that the one named is the first that will not load.
PictureProblem HeaderProblem(std::vector<Picture>& pictures)
{
    std::vector<PictureProblem> problems;
    for (Picture& picture : pictures) {
        std::string error = platform::CheckImageHeaders(picture.path, picture.lightDecode);
        if (error.empty()) continue;
        for (const Picture& before : pictures) {
            if (&before == &picture) break;
            const platform::ImageLoadResult result = platform::LoadImageFile(before.path, 64);
            if (!result.image) problems.push_back(ProblemOf(before, result.error, result.outOfMemory));
        }
        problems.push_back(ProblemOf(picture, error, false));
        break;
    }
    return FirstProblem(std::move(problems));
}

// Decodes every picture once, in list order, a few at a time, to refuse one that will not
// load. The ones the module shows are decoded at its size and handed to its loads; the others
// small, so the memory does not grow with the count.
class PictureChecks {
public:
    // Those `shown` are loaded at the module's size, the others checked small. The ones whose
    // decode may take much memory go first.
    PictureChecks(std::vector<Picture> pictures, const std::vector<bool>& shown)
        : m_pictures(std::move(pictures)),
          m_problems(m_pictures.size()),
          m_done(m_pictures.size(), false)
    {
        for (size_t i = 0; i < m_pictures.size(); ++i)
            m_preloads.push_back(shown[i] ? engine::GalleryPreload::Register(m_pictures[i].path, kPhotoSide) : nullptr);
        for (bool light : {false, true})
            for (size_t i = 0; i < m_pictures.size(); ++i)
                if (m_pictures[i].lightDecode == light) m_order.push_back(i);
        // The shown ones side by side, so none waits for a checker to come free.
        const size_t checkers = std::max<size_t>(4, static_cast<size_t>(std::count(shown.begin(), shown.end(), true)));
        for (size_t k = 0; k < std::min(checkers, m_pictures.size()); ++k) m_checkers.emplace_back([this] { Check(); });
    }
    ~PictureChecks() { Finish(); }
    PictureChecks(const PictureChecks&) = delete;
    PictureChecks& operator=(const PictureChecks&) = delete;

    // Waits for the pictures whose decode may take much memory, which must not run short
    // beside the module's start; a problem when one of those checked so far has one.
    PictureProblem WaitForHeavy()
    {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] {
                for (size_t i = 0; i < m_pictures.size(); ++i)
                    if (!m_pictures[i].lightDecode && !m_done[i]) return false;
                return true;
            });
        }
        return m_failed ? Wait() : PictureProblem{};
    }
    [[nodiscard]] bool AnyFailed() const { return m_failed; }
    // Waits for every check; the one named is the one a check of them all in turn names.
    PictureProblem Wait()
    {
        Finish();
        return FirstProblem(m_problems);
    }

private:
    void Check()
    {
        for (size_t k = m_next++; k < m_order.size(); k = m_next++) {
            const size_t i = m_order[k];
            const Picture& picture = m_pictures[i];
            PictureProblem problem;
            if (m_preloads[i]) {
                const engine::GalleryLoad& load = m_preloads[i]->Result();
                if (!load.texture) problem = ProblemOf(picture, load.error, load.outOfMemory);
            } else {
                const platform::ImageLoadResult result = platform::LoadImageFile(picture.path, 64);
                if (!result.image) problem = ProblemOf(picture, result.error, result.outOfMemory);
            }
            const std::lock_guard lock(m_mutex);
            if (!problem.text.empty()) m_failed = true;
            m_problems[i] = std::move(problem);
            m_done[i] = true;
            m_changed.notify_all();
        }
    }
    void Finish()
    {
        for (std::thread& checker : m_checkers)
            if (checker.joinable()) checker.join();
    }

    std::vector<Picture> m_pictures;
    std::vector<PictureProblem> m_problems;
    std::vector<bool> m_done;
    std::vector<size_t> m_order;
    std::vector<std::shared_ptr<engine::GalleryPreload>> m_preloads; // held for the module's loads
    std::atomic<size_t> m_next{0};
    std::atomic<bool> m_failed{false};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::thread> m_checkers;
};

// The person's texts go into JSON and onto the screen: they must be UTF-8.
std::string TextProblem(const MakeOptions& options)
{
    for (const auto& [name, text] : {std::pair<const char*, const std::string&>{"--text1", options.text1},
                                     {"--text2", options.text2},
                                     {"--caption", options.caption},
                                     {"--profile-name", options.profileName}}) {
        try {
            (void)json(text).dump();
        } catch (const json::exception&) {
            return std::string(name) + " is not UTF-8 text; write it in UTF-8";
        }
    }
    return {};
}

std::string Duration(double seconds)
{
    const auto whole = static_cast<long long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

// The output's name says what it holds: make writes MP4 only.
bool Mp4Name(const std::string& path)
{
    std::string extension = fs::path(path).extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".mp4";
}

// Without a title tag the file name serves, less its folder and extension: "/music/My Song.mp3"
// gives "My Song".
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
    // rfind with position 0 can match only at the start, so this is a prefix test. Other labelled
    // buttons of the controller are no effects to choose from and are left out.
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
    // Records no entry; it only pushes back the time of the next one.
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
        // Climbs from the button to the nearest object above it that has input fields anywhere
        // beneath it, so the fields of other dialogs further up are not mixed in. The list is
        // empty when the button is not found or no object above it has fields.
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
        // The walk goes from the control upwards and inserts at the front, so the outermost hidden
        // object ends up first. The order matters: the button that opens an inner panel may itself
        // sit in the outer one. The control itself is included if it is hidden.
        std::vector<const engine::GameObject*> hidden;
        for (const engine::GameObject* o = scene.Find(path); o; o = o->Parent())
            if (!o->ActiveSelf()) hidden.insert(hidden.begin(), o);
        for (const engine::GameObject* panel : hidden) {
            // The scene is only read here, so a panel still looks hidden after its opening tap has
            // been recorded. m_opened remembers it, and a second control in the same panel does
            // not tap the opener again.
            if (!m_opened.insert(panel).second) continue;
            const std::string opener = OpenerOf(scene, *panel);
            if (!opener.empty()) Tap(opener);
        }
    }

    static std::string OpenerOf(const engine::Scene& scene, const engine::GameObject& panel)
    {
        std::string found;
        // A depth-first search for the first button whose click calls SetActive on this panel. A
        // binding with a Bool argument of false would hide the panel, so it does not count, and
        // neither does a button that is itself switched off. The result is empty when nothing
        // opens the panel, and Reveal then adds no tap. std::function lets the lambda call itself.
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

    // Held by reference, so the scene must outlive the writer.
    const engine::Scene& m_edit;
    const engine::Scene* m_intro;
    std::set<const engine::GameObject*> m_opened;
    json m_entries = json::array();
    // The session's clock in seconds. Each entry takes the current value and moves it on by
    // kTapGap, so the first three come at 0.2, 0.5 and 0.8.
    double m_at = 0.2;
};

// The composition is laid out 9:16 portrait: a video of another shape would show bands.
std::string VideoSizeProblem(int width, int height)
{
    const bool portrait = int64_t{width} * 16 == int64_t{height} * 9;
    if (portrait && width % 2 == 0 && height % 2 == 0 && width >= kMinVideoWidth && width <= kMaxVideoWidth) return {};
    return "--width " + std::to_string(width) + " --height " + std::to_string(height) +
           ": the video is 9:16 portrait, even sizes from " + std::to_string(kMinVideoWidth) + "x" +
           std::to_string(kMinVideoWidth * 16 / 9) + " to " + std::to_string(kMaxVideoWidth) + "x" +
           std::to_string(kMaxVideoWidth * 16 / 9) + " (720x1280, 1080x1920)";
}

std::string IntroLabel(const std::string& intro)
{
    for (const NamedChoice& choice : IntroChoices())
        if (choice.name == intro && !choice.aliases.empty()) return choice.aliases.front();
    return intro;
}

// How many lines of text an intro carries (0, 1 or 2): the labels below its text holder.
int IntroLines(const std::string& assetDirectory, const std::string& intro)
{
    std::string error;
    const auto prefab =
        platform::ReadJsonFile((fs::path(assetDirectory) / "intros" / intro / (intro + ".json")).string(), error);
    const auto child = [](const json* object, const char* name) -> const json* {
        if (!object || !object->contains("children") || !(*object)["children"].is_array()) return nullptr;
        for (const json& c : (*object)["children"])
            if (c.is_object() && c.value("name", "") == name) return &c;
        return nullptr;
    };
    const json* holder = prefab ? child(child(&*prefab, "BG"), "TextAround") : nullptr;
    if (!child(holder, "Text")) return 0;
    return child(holder, "Text1") ? 2 : 1;
}

// The lines given must be the lines the intro shows, the first within the dialog's limit.
std::string IntroTextProblem(const MakeOptions& options, const std::string& intro)
{
    const std::string label = "the " + IntroLabel(intro) + " intro";
    const int lines = IntroLines(options.assetDirectory, intro);
    if (lines == 0 && (!options.text1.empty() || !options.text2.empty()))
        return label + " shows no text: leave out --text1 and --text2";
    if (lines > 0 && options.text1.empty()) return label + " needs its first line: --text1 TEXT";
    if (lines == 1 && !options.text2.empty()) return label + " has one line: leave out --text2";
    if (const size_t length = platform::GraphemeCount(options.text1); length > static_cast<size_t>(kIntroLineLimit))
        return "--text1 has " + std::to_string(length) + " characters; an intro's first line holds at most " +
               std::to_string(kIntroLineLimit) + ": shorten --text1";
    return {};
}

struct Checked {
    std::string songPath, songName, thumbPath;
    std::vector<std::string> photos;
    std::string theme, intro, profileImage;
    std::string outputFolder, finalPath, logPath;
    bool freeLogName = false; // the default name beside the video: a taken one moves on to a free one
    bool outOfMemory = false;
    std::vector<Picture> pictures; // the photos, then the profile picture
};

// Everything that can be checked before the module starts. False after printing the problem.
bool CheckArguments(const MakeOptions& options, Checked& checked, WorkFolder& workFolder)
{
    std::string problem = PathProblem("song", options.song);
    if (options.song.empty() || options.photos.empty()) problem = "make needs a SONG and at least one PHOTO";
    for (const std::string& photo : options.photos)
        if (problem.empty()) problem = PathProblem("photo", photo);
    if (problem.empty() && !options.profileImage.empty())
        problem = PathProblem("--profile-image", options.profileImage);
    if (problem.empty()) problem = TextProblem(options);
    if (problem.empty() && (!options.text1.empty() || !options.text2.empty()) && options.intro.empty())
        problem = "--text1 and --text2 are the intro's lines: they need --intro NAME";
    for (const auto& [flag, text] : {std::pair{"--profile-name", &options.profileName},
                                     {"--caption", &options.caption},
                                     {"--text1", &options.text1},
                                     {"--text2", &options.text2}})
        if (problem.empty()) {
            if (std::string tooLong = TextLengthProblem(*text, kMaxDrawnTextChars); !tooLong.empty())
                problem = std::string(flag) + " " + tooLong;
        }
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
    if (problem.empty() && !checked.intro.empty()) problem = IntroTextProblem(options, checked.intro);
    if (problem.empty()) problem = VideoSizeProblem(options.width, options.height);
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
        if (const std::string why = platform::OutputFileProblem(checked.finalPath, true); !why.empty())
            return Fail("-o " + options.output + ": " + why), false;
        if (!options.force && fs::exists(checked.finalPath, ec))
            return Fail(options.output + " exists (--force replaces it)"), false;
        if (!Mp4Name(checked.finalPath))
            return Fail("-o " + options.output + ": the video is MP4, so -o names a file ending in .mp4"), false;
    }
    if (!fs::is_directory(checked.outputFolder, ec) || ::access(checked.outputFolder.c_str(), W_OK) != 0)
        return Fail("the folder " + checked.outputFolder + " is not there or cannot be written"), false;
    checked.freeLogName = options.logPath.empty();
    checked.logPath = !options.logPath.empty()    ? Absolute(options.logPath)
                      : checked.finalPath.empty() ? (fs::path(checked.outputFolder) / "zorvane.log").string()
                                                  : fs::path(checked.finalPath).replace_extension(".log").string();
    if (checked.logPath == checked.finalPath)
        return Fail("--log and -o name the same file; the log needs a name of its own"), false;

    // The song and the photos are read now, so a bad one stops the command before it renders.
    checked.songPath = Absolute(options.song);
    const platform::SongTags tags = platform::ReadSongTags(checked.songPath);
    if (!tags.playable) return Fail("song " + options.song + ": " + tags.error), false;
    if (tags.seconds > kMaxSongSeconds)
        return Fail("song " + options.song + " is " + Duration(tags.seconds) + " long; make takes songs up to " +
                    Duration(kMaxSongSeconds) + " (a video uses at most its first 28 seconds): cut it shorter"),
               false;
    std::vector<Picture> pictures;
    for (const std::string& photo : options.photos) {
        checked.photos.push_back(Absolute(photo));
        pictures.push_back({"photo", checked.photos.back()});
    }
    if (!options.profileImage.empty())
        pictures.push_back({"--profile-image", checked.profileImage = Absolute(options.profileImage)});
    if (PictureProblem bad = HeaderProblem(pictures); !bad.text.empty()) {
        checked.outOfMemory = bad.outOfMemory;
        return Fail(bad.text), false;
    }
    checked.pictures = std::move(pictures);

    checked.songName = SongNameFor(tags, options.song);
    checked.thumbPath = checked.photos.front();
    if (!tags.coverArt.empty()) {
        const std::string cover = workFolder.File("cover" + tags.coverExtension);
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

// The taps and typing of a person who makes this video. False with the problem.
bool WriteSession(const MakeOptions& options, const Checked& checked, Headless& run, SessionWriter& session,
                  std::string& problem)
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
        std::vector<std::string> labels;
        for (const ScreenMap::Option& option : effects) labels.push_back(option.label);
        const auto label = MatchName(options.effect, EffectNameChoices(labels));
        if (!label)
            return problem = "unknown effect '" + options.effect + "' (zorvane make --list shows the names)", false;
        for (const ScreenMap::Option& option : effects)
            if (option.label == *label) session.ShowAndTap(edit, option.path);
        if (!session.TapEdit("EffectsController", "DoneClick", error)) return problem = error, false;
        session.PanelsClosed();
    }
    if (!options.caption.empty()) {
        if (ParticleTextController::Instance && !ParticleTextController::Instance->textActive)
            return problem = "the " + checked.theme + " theme has no caption: leave out --caption", false;
        if (!session.TapEdit("ParticleTextController", "EditButtonClick", error)) return problem = error, false;
        const std::string ok = ScreenMap(edit).ButtonFor("ParticleTextController", "clickedOk");
        const std::vector<std::string> fields = session.FieldsBeside(edit, ok);
        if (ok.empty() || fields.empty()) return problem = "the edit screen has no caption dialog", false;
        session.Type(fields.front(), options.caption);
        session.Tap(ok);
        session.PanelsClosed();
    }
    if (!checked.intro.empty()) {
        std::unique_ptr<engine::Scene> intro =
            ReadSceneNamed((fs::path(options.assetDirectory) / "scenes").string(), "IntroScene", error);
        if (!intro) return problem = "the intro screen cannot be read: " + error, false;
        if (!session.TapEdit("IntroController", "OpenIntroScene", error)) return problem = error, false;
        session.Wait(kIntroSceneWait);
        ScreenMap screen(*intro);
        const std::string option = "Open" + checked.intro.substr(0, checked.intro.size() - 5) + "Theme";
        std::string optionPath = screen.ButtonFor("IntoSceneIntroController", option);
        if (optionPath.empty() && checked.intro == "TravelTheme")
            optionPath = screen.ButtonFor("IntoSceneIntroController", "OpenTraveltheme");
        const std::string leave = screen.ButtonFor("EditTextController", "GoToEditScreen");
        if (optionPath.empty() || leave.empty())
            return problem = "the intro screen has no controls for the " + checked.intro + " intro", false;
        session.Tap(optionPath);
        // An intro without text (travel) is chosen and left; the others get their lines typed.
        if (IntroLines(options.assetDirectory, checked.intro) > 0) {
            const std::string edit = screen.ButtonFor("EditTextController", "OpenEditTextPanel", checked.intro);
            const std::string ok = screen.ButtonFor("EditTextController", "clickedOk");
            const std::vector<std::string> fields = session.FieldsBeside(*intro, ok);
            if (edit.empty() || ok.empty() || fields.empty())
                return problem = "the intro screen has no controls for the " + checked.intro + " intro's text", false;
            session.Tap(edit);
            session.Type(fields.front(), options.text1);
            if (!options.text2.empty() && fields.size() > 1) session.Type(fields[1], options.text2);
            session.Tap(ok);
        }
        session.Tap(leave);
        session.PanelsClosed();
    }
    if (!session.TapEdit("SavingController", "OpenWatermarkDialog", error) ||
        !session.TapEdit("SavingController", options.noWatermark ? "WithoutWatermark" : "WithWatermark", error))
        return problem = error, false;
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

std::vector<EffectChoice> EffectChoices(const std::string& assetDirectory)
{
    const platform::Log::Sink previous = platform::Log::SetSink(nullptr);
    RegisterModuleTypes();
    engine::EngineConfig config;
    config.sceneDirectory = assetDirectory + "/scenes";
    config.spriteLoader = [](std::string_view) { return engine::SpritePtr(); };
    engine::Engine engine(std::move(config));
    std::string error;
    std::vector<EffectChoice> choices;
    if (auto scene = ReadSceneNamed(assetDirectory + "/scenes", "EditScene", error))
        for (const ScreenMap::Option& option : EffectOptions(*scene))
            choices.push_back({option.label, option.operation});
    platform::Log::SetSink(previous);
    return choices;
}

std::vector<NamedChoice> EffectNameChoices(const std::vector<std::string>& labels)
{
    std::vector<NamedChoice> choices;
    for (const std::string& label : labels) choices.push_back({label, EffectAliases(label)});
    return choices;
}

std::vector<std::string> EffectLabels(const std::string& assetDirectory)
{
    std::vector<std::string> labels;
    for (const EffectChoice& choice : EffectChoices(assetDirectory)) labels.push_back(choice.label);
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
        const bool good = CheckArguments(options, checked, work);
        platform::Log::SetSink(previous);
        if (!good) return checked.outOfMemory ? kExitUnexpected : kExitUsage;
    }

    // Every picture is decoded once, beside the module's start where its decode is light; the
    // module takes the ones it shows from here.
    std::vector<bool> shown;
    for (size_t i = 0; i < checked.pictures.size(); ++i)
        shown.push_back(i >= checked.photos.size() || i < static_cast<size_t>(kSlideshowPhotos));
    std::optional<PictureChecks> pictureChecks(std::in_place, checked.pictures, shown);
    // A bad picture ends the run as the check before the run did: its line and exit code, no
    // video, no log. It goes before any later problem, as it did then.
    const auto refused = [&pictureChecks](const PictureProblem& bad) {
        pictureChecks.reset();
        Fail(bad.text);
        return bad.outOfMemory ? kExitUnexpected : kExitUsage;
    };
    if (PictureProblem bad = pictureChecks->WaitForHeavy(); !bad.text.empty()) return refused(bad);
    const auto failed = [&](const std::string& problem, int exitCode) {
        if (PictureProblem bad = pictureChecks->Wait(); !bad.text.empty()) return refused(bad);
        Fail(problem);
        return exitCode;
    };

    const std::string launchPath = work.File("launch.json");
    const std::string launchText = LaunchFor(options, checked).dump(2, ' ', false, json::error_handler_t::replace);
    if (!WriteFile(launchPath, launchText.data(), launchText.size()))
        return failed("cannot write " + launchPath, kExitNoVideo);
    ModuleLog log;
    if (!log.Open(checked.logPath, checked.freeLogName, options.verbose, error)) return failed(error, kExitUsage);

    HeadlessOptions runOptions;
    runOptions.launchPath = launchPath;
    runOptions.assetDirectory = options.assetDirectory;
    runOptions.recordingFolder = checked.outputFolder;
    runOptions.encoder = options.encoder;
    runOptions.seed = options.seed;
    runOptions.artScale = static_cast<float>(options.width) / kLayoutWidth;
    auto run = Headless::Start(runOptions, error);
    if (!run) return failed(error, kExitUsage);
    // The recorder's size is a scene value; the person's size stands in for it.
    if (RecordingController* recorder = RecordingController::Instance) {
        recorder->videoWidth = options.width;
        recorder->videoHeight = options.height;
    }
    // The first frame opens the theme, so what it offers (a caption) is known before any tap.
    const engine::Sprite* scenePhoto = PhotoShown();
    run->RunFrame();
    SessionWriter writer(*run->Engine().Scenes().front(), nullptr);
    if (std::string problem; !WriteSession(options, checked, *run, writer, problem)) return failed(problem, kExitUsage);
    std::string sessionProblem;
    std::string parseError;
    // In the log, so the run can be replayed with `zorvane render`.
    const auto replaced = json::error_handler_t::replace; // a song title's bytes are not ours to refuse
    platform::Log::Write("make: launch " + LaunchFor(options, checked).dump(-1, ' ', false, replaced));
    platform::Log::Write("make: session " + writer.Entries().dump(-1, ' ', false, replaced));
    auto entries = ParseSession(writer.Entries(), "make", parseError);
    if (!entries) return failed(parseError, kExitNoVideo);
    run->Session() = SessionPlayer(std::move(*entries));
    run->Session().onProblem = [&sessionProblem](const std::string& problem) {
        platform::Log::Write("make: " + problem);
        if (sessionProblem.empty()) sessionProblem = problem;
    };

    log.Keep();
    const RecordOutcome outcome =
        RecordUntilShared(*run, !options.quiet, scenePhoto, [&pictureChecks] { return !pictureChecks->AnyFailed(); });
    if (PictureProblem bad = pictureChecks->Wait(); !bad.text.empty()) {
        run.reset(); // drops the recording in progress
        std::error_code ec;
        if (!outcome.path.empty()) fs::remove(outcome.path, ec);
        log.Drop();
        return refused(bad);
    }
    log.Settle();
    if (!sessionProblem.empty() && outcome.path.empty())
        Fail("the edit screen did not answer a tap as a person would expect: " + sessionProblem);
    if (outcome.path.empty()) {
        Fail("the module's log is in " + log.Path());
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
    // A written video is never "no video": a tap that went astray makes it an incomplete one.
    if (!sessionProblem.empty()) {
        Fail("the video is written, but the edit screen did not answer a tap as a person would expect: " +
             sessionProblem);
        return kExitIncomplete;
    }
    return outcome.exitCode;
}

MakeCommand::MakeCommand(CLI::App& app, const std::string& assetDirectory)
{
    MakeOptions& make = m_options;
    make.assetDirectory = assetDirectory;
    m_command = app.add_subcommand("make", "make a finished video from a song and photos");
    m_command->add_option("song", make.song, "song file (MP3, M4A, OGG, FLAC, WAV...)");
    m_command->add_option("photos", make.photos, "photo files (JPEG, PNG, WebP, HEIF), in order");
    m_command->add_option("--theme", make.theme, "theme, by the host's name (\"Lovely Rain\")");
    m_command->add_option("--effect", make.effect, "effect, by its label (\"Gold\")");
    m_command->add_option("--intro", make.intro, "intro, by name (\"ClassicTheme\") or label (\"classic\")");
    m_command->add_option("--text1", make.text1, "the intro's first line");
    m_command->add_option("--text2", make.text2, "the intro's second line (two-line intros)");
    m_command->add_option("--caption", make.caption, "the theme's caption");
    m_command->add_option("--profile-name", make.profileName, "name on the profile badge (none: no badge)");
    m_command->add_option("--profile-image", make.profileImage, "picture on the profile badge");
    m_command->add_flag("--no-watermark", make.noWatermark, "save without the watermark");
    m_command->add_option("--cuts", make.cuts, "photo changes: fixed (every 4 s) or beats[:N] (every N beats)");
    m_command->add_option("--width", make.width, "the video's width in pixels (9:16 with --height)")
        ->capture_default_str()
        ->check(WholeRange(kMinVideoWidth, kMaxVideoWidth));
    m_command->add_option("--height", make.height, "the video's height in pixels")
        ->capture_default_str()
        ->check(WholeRange(kMinVideoWidth * 16 / 9, kMaxVideoWidth * 16 / 9));
    m_command->add_option("-o", make.output, "the video file (default: ZR_<date>.mp4 in the current folder)");
    m_command->add_flag("--force", make.force, "replace the -o file if it exists");
    m_command->add_option("--encoder", make.encoder, "video encoder (default: the build's first)")
        ->check(CLI::IsMember(platform::VideoEncoderNames()));
    m_command->add_flag("--quiet", make.quiet, "no progress bar");
    m_command->add_flag("--verbose", make.verbose, "the module's log on standard error too");
    m_command->add_option("--log", make.logPath, "the module's log file (default: beside the video)");
    m_command->add_option("--seed", make.seed, "seed of the random source")->capture_default_str();
    m_command->add_option("--assets", make.assetDirectory, kAssetsHelp);
    m_command->add_flag("--list", make.list, "print the theme, effect and intro names");
}

} // namespace zorvane::app
