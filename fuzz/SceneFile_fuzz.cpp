// Scene documents through the scene reader, with every component type registered and the
// project's prefabs and sprites reachable, as the engine reads a scene file. An input starting
// with the shaped marker builds a scene and a prefab of its own instead (ShapedInput.hpp): deep
// nesting, fan-out, self-reference and numbers at their limits. Whatever the input, the read
// must stay within its bounds: at most SceneReader::kMaxObjects objects, and a log that grows
// with the input, not past it.
#include "FuzzEngine.hpp"
#include "ShapedInput.hpp"
#include "engine/core/SceneReader.hpp"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// A folder of this process's own in memory when there is one; shaped prefabs are written there.
const fs::path& WorkFolder()
{
    static const fs::path folder = [] {
        std::error_code error;
        const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path made = base / ("zorvane-fuzz-scene-" + std::to_string(::getpid()));
        fs::create_directories(made / "p", error);
        return made;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using zorvane::engine::SceneReader;
    zorvane::fuzz::ModuleEngine();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string root;
    size_t inputBytes = size;
    if (size > 0 && data[0] == zorvane::fuzz::kShapedMarker) {
        zorvane::fuzz::Choices choices(data + 1, size - 1);
        const std::string prefab = zorvane::fuzz::ShapedPrefab(choices, "p/P.json");
        std::ofstream(WorkFolder() / "p/P.json") << prefab;
        inputBytes = prefab.size();
        text = R"({"name": "S", "objects": [{"prefab": "p/P.json"}, )" +
               zorvane::fuzz::ShapedPrefab(choices, "p/P.json") + "]}";
        root = WorkFolder().string();
        inputBytes += text.size();
    }
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) return 0;
    std::string error;
    size_t logged = 0;
    {
        const zorvane::fuzz::LogCost log;
        const auto scene = SceneReader::Read(document, "fuzz.json", error, root);
        if (!scene && error.empty()) __builtin_trap(); // a refused scene must say why
        size_t objects = 0;
        if (scene)
            for (const auto& object : scene->Roots()) objects += zorvane::fuzz::CountObjects(*object);
        if (objects > static_cast<size_t>(SceneReader::kMaxObjects)) __builtin_trap();
        logged = log.Bytes();
    }
    // A few lines per object read, each naming its path: never more than the input could say.
    if (logged > (size_t{1} << 20) + 200 * inputBytes) __builtin_trap();
    return 0;
}
