/*
 * Moves between the edit panels and the intro scene, and plays the intro whose name is held in
 * introThemename. IntroName writes that name through the static Instance while the intro scene is
 * open. OpenBottomUIPanel then brings the panels back and calls StartIntroTheme, which looks the
 * name up in a table, restarts that intro, hides the others and refreshes its text.
 * OpenBottomUIPanelWithoutIntro brings the panels back with an empty name instead.
 */
#include "zorvane/themes/IntroController.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"
#include "zorvane/themes/IntroTextNew.hpp"

#include <array>

namespace zorvane {
namespace {

using ObjectField = engine::Ref<engine::GameObject> IntroController::*;
using TextField = engine::Ref<IntroTextNew> IntroController::*;

// Ties a name to the members that play it. Member pointers let the table be constant and be
// applied to whichever controller is running.
struct IntroRow {
    // Also serves as the field name in log messages when the intro's reference is missing.
    const char* name; // the preview's name, as introThemename holds it
    ObjectField intro;
    TextField text; // null: the intro has no text
};

// In the order the name is matched and the other intros are hidden.
constexpr std::array<IntroRow, 5> kIntros{{
    {"ClassicTheme", &IntroController::classicTheme, &IntroController::classicText},
    {"NeonHeartTheme", &IntroController::neonHeartTheme, &IntroController::neonHeartText},
    {"TravelTheme", &IntroController::travelTheme, nullptr},
    {"ConfettiTheme", &IntroController::confettiTheme, &IntroController::confettiText},
    {"FeatherTheme", &IntroController::featherTheme, &IntroController::featherText},
}};

} // namespace

IntroController* IntroController::Instance = nullptr;

// Used by the other intro behaviours too; owner and field serve the log line only. A missing
// reference is not an error for the caller, which carries on with its next step.
void SetActiveRef(const engine::Ref<engine::GameObject>& object, bool active, const char* owner, const char* field)
{
    if (object) object->SetActive(active);
    else engine::Debug::Log(std::string(owner) + ": no " + field);
}

IntroController::~IntroController()
{
    // Another controller may have taken over Instance in its own Awake; that one must stay
    // registered.
    if (Instance == this) Instance = nullptr;
}

void IntroController::Awake()
{
    Instance = this;
}

void IntroController::OpenIntroScene()
{
    // The intro scene is added to the loaded one, so the edit panels remain and have to be hidden
    // separately.
    engine::Engine::Current().LoadSceneAdditive("IntroScene");
    SetActiveRef(bottomUiPanel, false, "IntroController", "bottomUiPanel");
    SetActiveRef(themeUiPanel, false, "IntroController", "themeUiPanel");
}

void IntroController::ShowPanels()
{
    SetActiveRef(bottomUiPanel, true, "IntroController", "bottomUiPanel");
    SetActiveRef(themeUiPanel, true, "IntroController", "themeUiPanel");
}

void IntroController::OpenBottomUIPanel()
{
    ShowPanels();
    StartIntroTheme();
}

void IntroController::OpenBottomUIPanelWithoutIntro()
{
    // Empty rather than unset: a later StartIntroTheme gets past its first check, matches no row
    // and changes no intro.
    introThemename = "";
    ShowPanels();
}

bool IntroController::EditScreenInFront() const
{
    // The reference is tested first, so an unset panel counts as not in front.
    return themeUiPanel && themeUiPanel->ActiveInHierarchy();
}

// Plays the stored intro, or does nothing if the name is unset or matches no row. With
// "TravelTheme" it picks the third row, restarts travelTheme, hides the other four and stops
// there, since that row has no text. With "ClassicTheme" it goes on to have classicText fill its
// labels.
void IntroController::StartIntroTheme()
{
    if (!introThemename) return;
    const std::string& name = *introThemename;
    engine::Debug::Log("YYYY " + name);
    const IntroRow* chosen = nullptr;
    // The comparison is exact and case-sensitive, so a preview object must be named precisely as
    // in the table.
    for (const IntroRow& row : kIntros)
        if (!chosen && name == row.name) chosen = &row;
    // Leaves before anything is hidden, so with an unknown name the intro already on screen stays.
    if (!chosen) return;
    if (chosen == &kIntros[0]) engine::Debug::Log("Andar " + name);

    const engine::Ref<engine::GameObject>& intro = this->*chosen->intro;
    // Hiding an intro that is already shown makes showing it restart its animation.
    if (intro && intro->ActiveSelf()) intro->SetActive(false);
    SetActiveRef(intro, true, "IntroController", chosen->name);
    // Compares row addresses rather than names, which works because chosen points into this same
    // table.
    for (const IntroRow& row : kIntros)
        if (&row != chosen) SetActiveRef(this->*row.intro, false, "IntroController", row.name);
    if (!chosen->text) return;
    // Runs after the intro is shown and looks the labels up again, so each play picks up the lines
    // as they are now stored.
    if (const engine::Ref<IntroTextNew>& text = this->*chosen->text) text->FindTextComponent();
    else engine::Debug::Log(std::string("IntroController: no text behaviour for ") + chosen->name);
}

void IntroController::Reflect()
{
    engine::Registry::Define<IntroController>("IntroController")
        .Field("introThemename", &IntroController::introThemename)
        .Field("text1", &IntroController::text1)
        .Field("text2", &IntroController::text2)
        .Field("bottomUiPanel", &IntroController::bottomUiPanel)
        .Field("themeUiPanel", &IntroController::themeUiPanel)
        .Field("classicTheme", &IntroController::classicTheme)
        .Field("neonHeartTheme", &IntroController::neonHeartTheme)
        .Field("travelTheme", &IntroController::travelTheme)
        .Field("confettiTheme", &IntroController::confettiTheme)
        .Field("featherTheme", &IntroController::featherTheme)
        .Field("classicText", &IntroController::classicText)
        .Field("neonHeartText", &IntroController::neonHeartText)
        .Field("confettiText", &IntroController::confettiText)
        .Field("featherText", &IntroController::featherText)
        .Op("OpenIntroScene", &IntroController::OpenIntroScene)
        .Op("OpenBottomUIPanel", &IntroController::OpenBottomUIPanel)
        .Op("OpenBottomUIPanelWithoutIntro", &IntroController::OpenBottomUIPanelWithoutIntro)
        .Op("StartIntroTheme", &IntroController::StartIntroTheme);
}

} // namespace zorvane
