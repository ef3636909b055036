#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"

#include <optional>
#include <string>

namespace zorvane {

class IntroTextNew;

// The edit scene's intro player: opens the intro scene, brings the edit panels back, and
// plays the chosen intro with the user's text.
class IntroController : public engine::Behaviour {
public:
    static IntroController* Instance;

    std::optional<std::string> introThemename; // unset until the intro scene is first used
    std::optional<std::string> text1;          // unset until the text dialog is first confirmed
    std::optional<std::string> text2;
    engine::Ref<engine::GameObject> bottomUiPanel;
    engine::Ref<engine::GameObject> themeUiPanel; // active in the hierarchy: the edit screen is in front
    engine::Ref<engine::GameObject> classicTheme;
    engine::Ref<engine::GameObject> neonHeartTheme;
    engine::Ref<engine::GameObject> travelTheme;
    engine::Ref<engine::GameObject> confettiTheme;
    engine::Ref<engine::GameObject> featherTheme;
    engine::Ref<IntroTextNew> classicText;
    engine::Ref<IntroTextNew> neonHeartText;
    engine::Ref<IntroTextNew> confettiText;
    engine::Ref<IntroTextNew> featherText;

    ~IntroController() override;
    void Awake() override;

    void OpenIntroScene();
    void OpenBottomUIPanel();
    void OpenBottomUIPanelWithoutIntro();
    void StartIntroTheme();

    // True while the edit screen, not the intro scene, is in front.
    [[nodiscard]] bool EditScreenInFront() const;

    static void Reflect();

private:
    void ShowPanels();
};

// Shows or hides a referenced object; an unset or destroyed reference is logged with its name.
void SetActiveRef(const engine::Ref<engine::GameObject>& object, bool active, const char* owner, const char* field);

} // namespace zorvane
