#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Widgets.hpp"

namespace zorvane {

// On every theme object: finds the theme's caption label (its direct child "Text") and writes
// the confirmed caption into it.
class ParticleText : public engine::Behaviour {
public:
    static ParticleText* Instance; // the one created last, not necessarily the open theme's

    engine::Ref<engine::RichText> text; // the caption label; unset until found

    ~ParticleText() override;
    void Awake() override { Instance = this; }

    void FindTextComponent();
    void WriteText();

    static void Reflect();
};

} // namespace zorvane
