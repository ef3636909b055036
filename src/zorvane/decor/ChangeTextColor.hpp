#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Widgets.hpp"

#include <string>

namespace zorvane {

// Recolours an option label: yellow for the chosen option, white for the others.
class ChangeTextColor : public engine::Behaviour {
public:
    static void Reflect();
    engine::Ref<engine::GameObject> textChild; // found by ChangeColor; unset until then
    engine::Ref<engine::RichText> textLabel;   // the label on this object, taken when it first runs
    std::string textChildName = "Text";        // the direct child ChangeColor looks for

    void Start() override;

    void ChangeColorToYellow();
    void ChangeColorToWhite();
    void ChangeColor();

private:
    void Recolour(engine::Color color);
};

} // namespace zorvane
