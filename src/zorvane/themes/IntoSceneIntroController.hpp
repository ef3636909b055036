/*
 * Declares the controller behind the intro selection panel. Its references form four parallel
 * groups (previews, borders, labels and dots), which the source file walks by option index. Public
 * handlers take no argument and feed the private Highlight and Choose, which do the work.
 */
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace zorvane {

class ChangeTextColor;

// The intro scene's selection panel: one handler per intro option (and none), each moving the
// option highlight and showing that intro's preview.
class IntoSceneIntroController : public engine::Behaviour {
public:
    // Set in Awake and cleared by the destructor, so it can be null and needs a check before use.
    static IntoSceneIntroController* Instance;

    // The object names of these five previews matter: the chosen one's name is stored and later
    // matched by IntroController.
    engine::Ref<engine::GameObject> classicTheme;
    engine::Ref<engine::GameObject> neonHeartTheme;
    engine::Ref<engine::GameObject> travelTheme;
    engine::Ref<engine::GameObject> confettiTheme;
    engine::Ref<engine::GameObject> featherTheme;
    // Borders and dots are switched on and off as whole objects, one of each kind per selection.
    engine::Ref<engine::GameObject> noneBorder;
    engine::Ref<engine::GameObject> classicBorder;
    engine::Ref<engine::GameObject> neonHeartBorder;
    engine::Ref<engine::GameObject> travelBorder;
    engine::Ref<engine::GameObject> confettiBorder;
    engine::Ref<engine::GameObject> featherBorder;
    // Labels stay visible and only change colour, hence the different reference type.
    engine::Ref<ChangeTextColor> noneText;
    engine::Ref<ChangeTextColor> classicText;
    engine::Ref<ChangeTextColor> neonHeartText;
    engine::Ref<ChangeTextColor> travelText;
    engine::Ref<ChangeTextColor> confettiText;
    engine::Ref<ChangeTextColor> featherText;
    engine::Ref<engine::GameObject> noneDot;
    engine::Ref<engine::GameObject> classicDot;
    engine::Ref<engine::GameObject> neonHeartDot;
    engine::Ref<engine::GameObject> travelDot;
    engine::Ref<engine::GameObject> confettiDot;
    engine::Ref<engine::GameObject> featherDot;

    ~IntoSceneIntroController() override;
    void Awake() override;
    void Start() override;

    void OpenClassicTheme();
    void OpenNeonHeartTheme();
    void OpenTraveltheme();
    void OpenConfettiTheme();
    void OpenFeatherTheme();
    void SelectNone();

    static void Reflect();

private:
    // Option 0 is none, 1..5 the intros in table order.
    void Highlight(int option);
    // Takes 1 to 5 only; none is handled by SelectNone.
    void Choose(int intro);
    engine::Routine StartFirstClassicTheme();
};

} // namespace zorvane
