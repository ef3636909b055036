#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Widgets.hpp"

namespace zorvane {

// On the text holder of an edit-scene intro: writes the intro lines into its "Text" and
// "Text1" labels when the intro plays.
class IntroTextNew : public engine::Behaviour {
public:
    engine::Ref<engine::RichText> text1; // found by FindTextComponent
    engine::Ref<engine::RichText> text2;

    void FindTextComponent();

    static void Reflect();
};

} // namespace zorvane
