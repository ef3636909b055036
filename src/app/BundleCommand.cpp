/*
 * Packs a folder into a theme bundle, or checks an existing one, and reports what it holds or why
 * it is refused. Both commands go through CheckBundleFile, which unpacks the archive into a
 * scratch folder, checks the manifest and builds each prefab. Pack runs that check on a staging
 * file before moving it to the requested name. An error text that is not empty means failure
 * throughout: Run turns it into exit code 1, while an unusable output name gives 2 before any
 * packing starts.
 */
#include "app/BundleCommand.hpp"

#include "engine/core/SceneReader.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "platform/file/MoveFile.hpp"
#include "platform/file/OwnedName.hpp"
#include "platform/file/RemoveOnSignal.hpp"
#include "platform/log/Log.hpp"
#include "platform/net/ThemeBundle.hpp"
#include "zorvane/ModuleTypes.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace zorvane::app {
namespace {

namespace fs = std::filesystem;

// 512 MiB, or 536870912 bytes, the limit passed to the read that brings the whole file into
// memory.
constexpr std::uint64_t kMaxBundleFileBytes = std::uint64_t{512} << 20;

// A fresh folder to unpack into, removed with this object.
class ScratchFolder {
public:
    // A failure leaves the path empty instead of throwing, so callers must test Path() before
    // using it.
    ScratchFolder()
    {
        std::string error;
        m_path = platform::MakeTemporaryFolder("zorvane-bundle", error);
        if (!m_path.empty()) m_removal = platform::RemoveOnSignal(m_path);
    }
    // Members are destroyed after this body, so the signal removal is still held while the folder
    // is deleted. The error code keeps a failed delete from throwing out of the destructor.
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    [[nodiscard]] const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    platform::RemoveOnSignal m_removal;
};

// Builds each object's prefab as the loader will, refusing what it would refuse or only half read
// (nesting, object count, a number out of range) and what would cost past the particle budget.
std::string PrefabProblem(const std::string& folder, const platform::BundleManifest& manifest)
{
    // The module's types are registered before any prefab is built, since prefabs may name them.
    RegisterModuleTypes();
    // What the loader would log is summed up by the refusal; nothing else is said.
    const platform::Log::Sink previous = platform::Log::SetSink(nullptr);
    std::string problem;
    for (const auto& [name, prefab] : manifest.objects) {
        std::string error;
        const std::unique_ptr<engine::GameObject> object =
            engine::SceneReader::CheckPrefabFile(folder + "/" + prefab, error, folder);
        if (!object) problem = "the prefab of \"" + name + "\": " + error;
        else if (std::string over = engine::ParticleBudgetProblem(*object); !over.empty())
            problem = "the prefab of \"" + name + "\": " + over;
        // Stops at the first faulty prefab, so the refusal names one object.
        if (!problem.empty()) break;
    }
    platform::Log::SetSink(previous);
    // Cuts the scratch folder out of the message, so a path such as "<scratch>/bundle/X/X.json"
    // reads "X/X.json", as it stands in the bundle.
    const std::string prefix = folder + "/";
    for (size_t at = problem.find(prefix); at != std::string::npos; at = problem.find(prefix))
        problem.erase(at, prefix.size());
    return problem;
}

} // namespace

bool CheckBundleFile(const std::string& path, std::string& summary, std::string& error)
{
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadWholeFile(path, bytes, error, kMaxBundleFileBytes)) return false;
    const ScratchFolder scratch;
    if (scratch.Path().empty()) {
        error = "cannot make a scratch folder to check " + path;
        return false;
    }
    // Unpacks into a child that does not exist yet; the scratch folder around it removes whatever
    // is left there on every return.
    const std::string folder = scratch.Path() + "/bundle";
    if (std::string why = platform::UnpackThemeBundle(bytes, folder); !why.empty()) {
        error = path + ": refused: " + why;
        return false;
    }
    std::string why;
    // With no manifest the reason comes from this check; with one, PrefabProblem replaces it, and
    // an empty text then means accepted.
    const auto manifest = platform::CheckBundleFolder(folder, why, false);
    if (manifest) why = PrefabProblem(folder, *manifest);
    if (!manifest || !why.empty()) {
        error = path + ": refused: " + why;
        return false;
    }
    // Folders are left out of the count, and sizes are those of the unpacked files, not of the
    // archive.
    size_t files = 0;
    std::uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) {
            ++files;
            total += entry.file_size();
        }
    summary = path + ": theme bundle, format " + std::to_string(manifest->format) + ", " + std::to_string(files) +
              " files, " + std::to_string(total) + " bytes unpacked";
    for (const auto& [name, prefab] : manifest->objects) summary += "\n  " + name + ": " + prefab;
    return true;
}

BundleCommand::BundleCommand(CLI::App& app)
{
    CLI::App* bundle = app.add_subcommand("bundle", "make or check a theme bundle");
    // Exactly one subcommand must be given, which lets Run treat anything that is not pack as
    // check.
    bundle->require_subcommand(1);
    m_pack = bundle->add_subcommand("pack", "pack a folder into a theme bundle, checked as the loader would");
    m_pack->add_option("folder", m_folder, "folder holding bundle.json, prefabs and pictures")->required();
    m_pack->add_option("-o", m_output, "output .zip (a new file, or a regular file with --force)")->required();
    m_pack->add_flag("--force", m_force, "replace the -o file if it exists");
    m_check = bundle->add_subcommand("check", "say what a theme bundle holds, or why it is refused");
    m_check->add_option("file", m_file, "theme bundle (.zip)")->required();
}

bool BundleCommand::Parsed() const
{
    return m_pack->parsed() || m_check->parsed();
}

namespace {

// Packs into a name of ours beside `output`, checks that file as the loader would, and only then
// moves it to `output`: a refused bundle never takes the name, and nothing but a regular file
// (and that only with --force) is replaced.
std::string Pack(const std::string& folder, const std::string& output, bool force, std::string& summary)
{
    const fs::path target(output);
    // A bare name such as "out.zip" has no parent path, so the current folder stands in.
    const fs::path beside = target.has_parent_path() ? target.parent_path() : fs::path(".");
    platform::RemoveStaleParts(beside.string());
    const std::string staging = (beside / platform::OwnedName("." + target.filename().string())).string();
    // Registered before the staging file is written, so an interrupted pack is covered from its
    // first byte.
    platform::RemoveOnSignal removal(staging);
    std::string error = platform::PackThemeBundle(folder, staging);
    if (!error.empty()) return folder + ": " + error;
    // The move is tried only after the check passes, and a failure of either removes the staging
    // file.
    if (!CheckBundleFile(staging, summary, error) || !platform::MoveFile(staging, output, force, error)) {
        std::error_code ec;
        fs::remove(staging, ec);
        // The user never chose the staging name, so messages show the output name instead. If the
        // text names neither, "-o" and the output are put in front.
        if (const size_t at = error.find(staging); at != std::string::npos) error.replace(at, staging.size(), output);
        return error.find(output) == std::string::npos ? "-o " + output + ": " + error : error;
    }
    if (const size_t at = summary.find(staging); at != std::string::npos) summary.replace(at, staging.size(), output);
    return {};
}

} // namespace

int BundleCommand::Run() const
{
    std::string summary;
    std::string error;
    if (m_pack->parsed()) {
        // Checked before packing so that a bad output name fails early. Pack still passes the
        // force flag to the move, because a file could appear under that name in the meantime.
        std::string problem = platform::OutputFileProblem(m_output, true);
        std::error_code ec;
        if (problem.empty() && !m_force && fs::exists(m_output, ec)) problem = "it exists (--force replaces it)";
        if (!problem.empty()) {
            std::fprintf(stderr, "zorvane: -o %s: %s\n", m_output.c_str(), problem.c_str());
            return 2;
        }
        error = Pack(m_folder, m_output, m_force, summary);
    } else {
        // The exit code depends on the error text, so a refusal without a reason is given one
        // here.
        if (!CheckBundleFile(m_file, summary, error) && error.empty()) error = m_file + ": refused";
    }
    if (!error.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", summary.c_str());
    return 0;
}

} // namespace zorvane::app
