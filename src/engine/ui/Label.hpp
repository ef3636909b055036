#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

#include <string>

namespace zorvane::engine {

// A plain label: its text is drawn as it stands.
class Label final : public Component {
public:
    static void Reflect();
    std::string text;
    Color color = Color::White();
    std::string font = "Sans";
    float fontSize = 32.0f;
    Vec2 size{400.0f, 60.0f};
};

} // namespace zorvane::engine
