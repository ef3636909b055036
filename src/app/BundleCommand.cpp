#include "app/BundleCommand.hpp"

#include "engine/core/SceneReader.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "platform/log/Log.hpp"
#include "platform/net/ThemeBundle.hpp"
#include "zorvane/ModuleTypes.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace zorvane::app {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kMaxBundleFileBytes = std::uint64_t{512} << 20;

// A fresh folder to unpack into, removed with this object.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "zorvane-bundle-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    [[nodiscard]] const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Builds each object's prefab as the loader will, refusing what it would refuse or only half read
// (nesting, object count, a number out of range) and what would cost past the particle budget.
std::string PrefabProblem(const std::string& folder, const platform::BundleManifest& manifest)
{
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
        if (!problem.empty()) break;
    }
    platform::Log::SetSink(previous);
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
    const std::string folder = scratch.Path() + "/bundle";
    if (std::string why = platform::UnpackThemeBundle(bytes, folder); !why.empty()) {
        error = path + ": refused: " + why;
        return false;
    }
    std::string why;
    const auto manifest = platform::CheckBundleFolder(folder, why, false);
    if (manifest) why = PrefabProblem(folder, *manifest);
    if (!manifest || !why.empty()) {
        error = path + ": refused: " + why;
        return false;
    }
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
    bundle->require_subcommand(1);
    m_pack = bundle->add_subcommand("pack", "pack a folder into a theme bundle, checked as the loader would");
    m_pack->add_option("folder", m_folder, "folder holding bundle.json, prefabs and pictures")->required();
    m_pack->add_option("-o", m_output, "output .zip")->required();
    m_check = bundle->add_subcommand("check", "say what a theme bundle holds, or why it is refused");
    m_check->add_option("file", m_file, "theme bundle (.zip)")->required();
}

bool BundleCommand::Parsed() const
{
    return m_pack->parsed() || m_check->parsed();
}

int BundleCommand::Run() const
{
    std::string summary;
    std::string error = m_pack->parsed() ? platform::PackThemeBundle(m_folder, m_output) : std::string();
    if (!error.empty()) error = m_folder + ": " + error;
    const std::string& checked = m_pack->parsed() ? m_output : m_file;
    if (error.empty() && !CheckBundleFile(checked, summary, error) && m_pack->parsed()) {
        std::error_code ec;
        fs::remove(m_output, ec); // made by us just now, and the loader would refuse it
    }
    if (!error.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", summary.c_str());
    return 0;
}

} // namespace zorvane::app
