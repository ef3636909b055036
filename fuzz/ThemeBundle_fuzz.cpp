// Theme bundle archives as a download delivers them: checked and unpacked, then every theme
// object built from its prefab with the module's types, as the loader places one. An input
// starting with the shaped marker builds the archive instead (ShapedInput.hpp): a prefab with
// deep nesting, fan-out, self-reference and numbers at their limits, and pictures declaring
// large sizes or costly filters. Whatever the input, what the loader accepts must stay within
// the budget: objects, particles, and a log that grows with the input, not past it.
#include "FuzzEngine.hpp"
#include "ShapedInput.hpp"
#include "engine/core/SceneReader.hpp"
#include "engine/net/AssetBundle.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "platform/net/ThemeBundle.hpp"
#include "support/ZipFixtures.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder of this process's own in memory when there is one, so inputs do not wear the disk.
const fs::path& WorkFolder()
{
    static const fs::path folder = [] {
        std::error_code error;
        const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path made = base / ("zorvane-fuzz-bundle-" + std::to_string(::getpid()));
        fs::create_directories(made, error);
        return made;
    }();
    return folder;
}

std::vector<uint8_t> ShapedArchive(const uint8_t* data, size_t size)
{
    zorvane::fuzz::Choices choices(data, size);
    std::vector<zorvane::testing::ZipEntry> entries{{"bundle.json", R"({"format": 1, "objects": {"X": "X/X.json"}})"},
                                                    {"X/X.json", zorvane::fuzz::ShapedPrefab(choices, "X/X.json")}};
    for (auto& [name, content] : zorvane::fuzz::ShapedPictures(choices, "X/"))
        entries.push_back({std::move(name), std::move(content)});
    return zorvane::testing::MakeZip(entries);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zorvane::fuzz::ModuleEngine();
    const fs::path folder = WorkFolder() / "bundle";
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    const std::vector<uint8_t> archive = size > 0 && data[0] == zorvane::fuzz::kShapedMarker
                                             ? ShapedArchive(data + 1, size - 1)
                                             : std::vector<uint8_t>(data, data + size);
    size_t logged = 0;
    {
        const zorvane::fuzz::LogCost log;
        const std::string refused = zorvane::platform::UnpackThemeBundle(archive, folder.string());
        if (refused.empty()) {
            std::string error;
            const auto manifest = zorvane::platform::CheckBundleFolder(folder.string(), error, false);
            if (!manifest) __builtin_trap(); // unpacked means checked
            zorvane::engine::AssetBundle bundle(folder.string(), manifest->objects);
            for (const auto& [name, prefab] : manifest->objects) {
                error.clear();
                const auto object = bundle.LoadAsset(name, error);
                if (!object && error.empty()) __builtin_trap(); // a refusal says why
                if (!object) continue;
                // What the loader places stays within the budget it promises.
                if (zorvane::fuzz::CountObjects(*object) >
                    static_cast<size_t>(zorvane::engine::SceneReader::kMaxObjects))
                    __builtin_trap();
                if (!zorvane::engine::ParticleBudgetProblem(*object).empty()) __builtin_trap();
            }
            bundle.Unload(true);
        } else if (fs::exists(folder, ignored)) {
            __builtin_trap(); // a refused archive leaves nothing behind
        }
        logged = log.Bytes();
    }
    if (logged > (size_t{1} << 20) + 200 * archive.size()) __builtin_trap();
    fs::remove_all(folder, ignored);
    return 0;
}
