/*
 * Finds buttons in a scene by what their click is bound to, and reads a scene file picked by the
 * name stored inside it. Both button searches go over the scene depth first, a parent before its
 * children, so results follow scene order. Nothing is cached: a search sees the scene as it is at
 * the call, through a reference, so the scene must outlive the map.
 */
#include "app/ScreenMap.hpp"

#include "engine/core/SceneReader.hpp"
#include "engine/ui/Widgets.hpp"
#include "platform/json/JsonFile.hpp"

#include <filesystem>
#include <functional>

namespace zorvane::app {
namespace {

using engine::GameObject;

void Walk(const engine::Scene& scene, const std::function<void(const GameObject&)>& visit)
{
    std::function<void(const GameObject&)> walk = [&](const GameObject& object) {
        visit(object);
        for (const auto& child : object.Children()) walk(*child);
    };
    for (const auto& root : scene.Roots()) walk(*root);
}

// The first text found on the object or below it, depth first.
std::string LabelOf(const GameObject& object)
{
    // Rich text wins over a label on the same object; an empty text counts as none, so the search
    // goes on to the children.
    if (const auto* text = object.GetComponent<engine::RichText>(); text && !text->text.empty()) return text->text;
    if (const auto* text = object.GetComponent<engine::Label>(); text && !text->text.empty()) return text->text;
    for (const auto& child : object.Children())
        if (std::string label = LabelOf(*child); !label.empty()) return label;
    return {};
}

} // namespace

std::string ScreenMap::ButtonFor(std::string_view component, std::string_view operation,
                                 std::string_view argument) const
{
    std::string found;
    Walk(m_scene, [&](const GameObject& object) {
        const auto* button = object.GetComponent<engine::Button>();
        // Walk has no way to stop early, so visits after the first match return here and leave it
        // in place.
        if (!found.empty() || !button) return;
        for (const engine::Binding& binding : button->onClick.bindings) {
            if (binding.component != component || binding.operation != operation) continue;
            const GameObject* passed = binding.argument.object.Get();
            if (!argument.empty() && (!passed || passed->name != argument)) continue;
            found = object.Path();
            return;
        }
    });
    return found;
}

std::vector<ScreenMap::Option> ScreenMap::LabelledButtons(std::string_view component) const
{
    std::vector<Option> options;
    Walk(m_scene, [&](const GameObject& object) {
        const auto* button = object.GetComponent<engine::Button>();
        if (!button) return;
        for (const engine::Binding& binding : button->onClick.bindings)
            if (binding.component == component) {
                if (std::string label = LabelOf(object); !label.empty())
                    options.push_back({std::move(label), object.Path(), binding.operation});
                // One entry per button: a second binding to the same component is ignored, even
                // when no label was found.
                return;
            }
    });
    return options;
}

std::unique_ptr<engine::Scene> ReadSceneNamed(const std::string& folder, std::string_view name, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // With an error code, a folder that cannot be opened gives an empty loop and ends in the error
    // below. Directory order is unspecified, so scene names should be unique within a folder.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::string problem;
        const std::optional<nlohmann::json> document = platform::ReadJsonFile(entry.path().string(), problem);
        if (!document || !document->is_object() || document->value("name", std::string()) != name) continue;
        return engine::SceneReader::Read(*document, entry.path().string(), error);
    }
    error = "no scene named " + std::string(name) + " in " + folder;
    return nullptr;
}

} // namespace zorvane::app
