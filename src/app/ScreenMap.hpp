#pragma once

#include "engine/core/Scene.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::engine {
class Button;
}

namespace zorvane::app {

// Where a person finds things on a screen: the controls of a scene found by what they do
// (the operation their click is bound to), so a generated session taps the same buttons a
// person would, wherever the scene puts them.
class ScreenMap {
public:
    explicit ScreenMap(const engine::Scene& scene) : m_scene(scene) {}

    // The path of the first button whose click calls `component.operation`; with `argument`,
    // only a binding that passes the object of that name. Empty when there is none.
    [[nodiscard]] std::string ButtonFor(std::string_view component, std::string_view operation,
                                        std::string_view argument = {}) const;

    struct Option {
        std::string label;     // the text on the button
        std::string path;      // the button's path
        std::string operation; // what it calls
    };
    // The buttons bound to operations of `component` that carry a text label, in scene order.
    [[nodiscard]] std::vector<Option> LabelledButtons(std::string_view component) const;

private:
    const engine::Scene& m_scene;
};

// Reads the scene of that name from a scene folder without starting it (its behaviours are
// made but not woken). Null with `error` when no file holds it.
[[nodiscard]] std::unique_ptr<engine::Scene> ReadSceneNamed(const std::string& folder, std::string_view name,
                                                            std::string& error);

} // namespace zorvane::app
