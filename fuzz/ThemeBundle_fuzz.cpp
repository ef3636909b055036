// Theme bundle archives as a download delivers them: checked and unpacked, then every theme
// object built from its prefab with the module's types, as the loader places one.
#include "FuzzEngine.hpp"
#include "engine/net/AssetBundle.hpp"
#include "platform/net/ThemeBundle.hpp"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zorvane::fuzz::ModuleEngine();
    const fs::path folder = WorkFolder() / "bundle";
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    const std::string refused = zorvane::platform::UnpackThemeBundle({data, data + size}, folder.string());
    if (refused.empty()) {
        std::string error;
        const auto manifest = zorvane::platform::CheckBundleFolder(folder.string(), error, false);
        if (!manifest) __builtin_trap(); // unpacked means checked
        zorvane::engine::AssetBundle bundle(folder.string(), manifest->objects);
        for (const auto& [name, prefab] : manifest->objects) {
            error.clear();
            if (!bundle.LoadAsset(name, error) && error.empty()) __builtin_trap(); // a refusal says why
        }
        bundle.Unload(true);
    } else if (fs::exists(folder, ignored)) {
        __builtin_trap(); // a refused archive leaves nothing behind
    }
    fs::remove_all(folder, ignored);
    return 0;
}
