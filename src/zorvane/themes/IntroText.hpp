#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Widgets.hpp"

namespace zorvane {

// On a preview's text holder ("BG"/"TextAround"): lays out the text dialog for the preview's
// one or two lines when it first runs, and writes the stored lines into its labels.
class IntroText : public engine::Behaviour {
public:
    static IntroText* Instance; // the one created last

    engine::Ref<engine::RichText> text1;
    engine::Ref<engine::RichText> text2;
    bool text2active = false;
    bool isTextActive = false;

    ~IntroText() override;
    void Awake() override;
    void Start() override;

    void FindTextComponent();
    void WriteText();

    static void Reflect();
};

// The dialog's rules: the first line's limit (grapheme clusters), and what an empty line stores:
// nothing, as no placeholder word may reach a video.
inline constexpr int kIntroLineLimit = 12;
inline constexpr const char* kDefaultFirstLine = "";
inline constexpr const char* kDefaultSecondLine = "";

} // namespace zorvane
