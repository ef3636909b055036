/*
 * Collects host calls from outside the frame loop and queues them for it. When the zenity chooser
 * is in use, each pick starts a thread that runs the dialog, reads the paths it prints and turns
 * them into a call; otherwise one reader thread parses JSON lines from standard input. Both ways
 * end in Push, and the frame loop empties the queue with Take, so the mutex guards just that
 * queue.
 */
#include "app/HostAnswers.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zorvane::app {
namespace {

namespace fs = std::filesystem;

// Lower case lets ".MP3" match ".mp3"; a path without an extension gives an empty string. The cast
// to unsigned char is needed because tolower is undefined for negative values.
std::string LowerExtension(const std::string& path)
{
    std::string ext = fs::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Tries each folder between colons: "/usr/bin:/bin" tests "/usr/bin/zenity", then "/bin/zenity".
// After the last colon find returns npos, which min turns into the end of the string, and the next
// start lies past the end and stops the loop.
bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string all = path;
    for (size_t start = 0; start <= all.size();) {
        const size_t end = std::min(all.find(':', start), all.size());
        if (::access((all.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Runs a program without a shell (so no file name is ever parsed as a command) and returns
// what it printed, or nullopt when it failed or was cancelled.
std::optional<std::string> Capture(const std::vector<std::string>& arguments)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return std::nullopt;
    // In the child, standard output becomes the pipe's write end and the read end, of no use
    // there, is closed.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    // These pointers reach into `arguments`, which must stay unchanged until the spawn. The list
    // has to end in a null pointer.
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string out;
    char buffer[4096];
    ssize_t got = 0;
    // The read sees the end only once the write ends are closed, which is why the parent closes
    // its own copy first. Otherwise this loop would wait for ever after the child has gone.
    while (spawned == 0 && (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(got));
    ::close(pipeFds[0]);
    // The wait comes after the reading, since a child with more output than the pipe holds would
    // block and never exit. When the spawn failed, pid names no child and the test stops before
    // waitpid.
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

} // namespace

// Judged by the extension alone; the file is not opened and need not exist.
bool IsSongFile(const std::string& path)
{
    const std::string ext = LowerExtension(path);
    return ext == ".mp3" || ext == ".m4a" || ext == ".aac" || ext == ".ogg" || ext == ".opus" || ext == ".wav" ||
           ext == ".flac";
}

bool IsPhotoFile(const std::string& path)
{
    const std::string ext = LowerExtension(path);
    return ext == ".jpg" || ext == ".jpeg" || ext == ".png" || ext == ".webp" || ext == ".heic" || ext == ".heif";
}

// Standard input is used when asked for or when zenity is not found. The reader starts in the
// body, when the mutex and queue it uses are already built.
HostAnswers::HostAnswers(bool useStandardInput) : m_standardInput(useStandardInput || !OnPath("zenity"))
{
    if (m_standardInput) m_reader = std::thread([this] { ReadStandardInput(); });
}

// Chooser threads use this object, so they are joined, and destruction waits until an open dialog
// is closed.
HostAnswers::~HostAnswers()
{
    for (std::thread& t : m_choosers) t.join();
    // Standard input may never end; the reader cannot be woken, so it is left to the process's exit.
    if (m_reader.joinable()) m_reader.detach();
}

// "/music/My Song.mp3" becomes "/music/My Song.mp3?My Song?", where the closing "?" leaves the
// thumbnail empty.
HostCall HostAnswers::SongCall(const std::string& path)
{
    // The descriptor: path, song name and thumbnail joined by "?"; no thumbnail from a chooser.
    return {"AudioController", "GetAudioClipNew", path + "?" + fs::path(path).stem().string() + "?"};
}

// Two paths become "a.jpg?b.jpg", with no mark at either end; an empty list gives empty text.
HostCall HostAnswers::PhotosCall(const std::vector<std::string>& paths)
{
    std::string list;
    for (const std::string& p : paths) list += (list.empty() ? "" : "?") + p;
    return {"ImageController", "GetImagesFromAndroid", list};
}

// Parsing with exceptions off yields a discarded value for bad JSON. The types are tested before
// the values are read, because reading a number as a string would throw. "text" may be left out
// and is then empty, but if present it must be a string; other keys are ignored.
std::optional<HostCall> HostAnswers::ParseLine(const std::string& line, std::string& error)
{
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("object") || !j["object"].is_string() ||
        !j.contains("operation") || !j["operation"].is_string() || (j.contains("text") && !j["text"].is_string())) {
        error = "expected {\"object\": NAME, \"operation\": NAME, \"text\": TEXT}";
        return std::nullopt;
    }
    return HostCall{j["object"].get<std::string>(), j["operation"].get<std::string>(), j.value("text", std::string())};
}

void HostAnswers::PickSong()
{
    if (m_standardInput) return; // the driver on standard input answers
    // Runs on its own thread because the dialog blocks until it is closed. A second pick while one
    // is open starts another dialog.
    m_choosers.emplace_back([this] {
        RunChooser({"zenity", "--file-selection", "--title=Choose a song",
                    "--file-filter=Songs | *.mp3 *.m4a *.aac *.ogg *.opus *.wav *.flac"},
                   false);
    });
}

void HostAnswers::PickPhotos()
{
    if (m_standardInput) return;
    m_choosers.emplace_back([this] {
        // The newline separator must match the split in RunChooser.
        RunChooser({"zenity", "--file-selection", "--multiple", "--separator=\n", "--title=Choose photos",
                    "--file-filter=Photos | *.jpg *.jpeg *.png *.webp *.heic *.heif"},
                   true);
    });
}

// Runs on a chooser thread, so it touches shared state only through Push.
void HostAnswers::RunChooser(std::vector<std::string> arguments, bool photos)
{
    const std::optional<std::string> chosen = Capture(arguments);
    if (!chosen || chosen->empty()) return; // cancelled: as on the phone, nothing changes
    if (!photos) return Push(SongCall(*chosen));
    std::vector<std::string> paths;
    // Splits at newlines and drops empty pieces: "a.jpg\n\nb.jpg" gives two paths, and a single
    // path without a newline gives one.
    for (size_t start = 0; start <= chosen->size();) {
        const size_t end = std::min(chosen->find('\n', start), chosen->size());
        if (end > start) paths.push_back(chosen->substr(start, end - start));
        start = end + 1;
    }
    Push(PhotosCall(paths));
}

// Runs on the reader thread until standard input ends. A bad line is reported and skipped, so
// later lines still count.
void HostAnswers::ReadStandardInput()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty()) continue;
        std::string error;
        if (auto call = ParseLine(line, error)) Push(std::move(*call));
        else std::fprintf(stderr, "zorvane: standard input: %s; skipped\n", error.c_str());
    }
}

// Called from chooser and reader threads, hence the lock.
void HostAnswers::Push(HostCall call)
{
    const std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
}

// Copying and clearing happen under one lock, so a call pushed meanwhile is neither lost nor
// handed over twice. Calls come out in the order they were pushed, and an empty queue gives an
// empty list without waiting.
std::vector<HostCall> HostAnswers::Take()
{
    const std::lock_guard lock(m_mutex);
    std::vector<HostCall> out(m_calls.begin(), m_calls.end());
    m_calls.clear();
    return out;
}

} // namespace zorvane::app
