// Scene documents through the scene reader, with every component type registered and the
// project's prefabs and sprites reachable, as the engine reads a scene file.
#include "FuzzEngine.hpp"
#include "engine/core/SceneReader.hpp"

#include <nlohmann/json.hpp>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zorvane::fuzz::ModuleEngine();
    const auto document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded()) return 0;
    std::string error;
    const auto scene = zorvane::engine::SceneReader::Read(document, "fuzz.json", error);
    if (!scene && error.empty()) __builtin_trap(); // a refused scene must say why
    return 0;
}
