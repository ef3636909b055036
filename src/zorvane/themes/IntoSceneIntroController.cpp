/*
 * Drives a panel of six options through parallel tables of member pointers, in which one index
 * means the same option everywhere. The Open handlers pass their option number to Choose, which
 * moves the highlight, shows the matching preview and has that preview's IntroName store its
 * object name in IntroController. SelectNone takes a shorter path: it hides the previews and
 * highlights option 0 without touching the stored name. Start schedules classic as the opening
 * choice, one second later.
 */
#include "zorvane/themes/IntoSceneIntroController.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"
#include "zorvane/decor/ChangeTextColor.hpp"
#include "zorvane/themes/IntroController.hpp"
#include "zorvane/themes/IntroName.hpp"

#include <array>

namespace zorvane {
namespace {

using C = IntoSceneIntroController;
using ObjectField = engine::Ref<engine::GameObject> C::*;
using LabelField = engine::Ref<ChangeTextColor> C::*;

constexpr const char* kOwner = "IntoSceneIntroController";

// Options in panel order: none, classic, neon heart, travel, confetti, feather.
constexpr std::array<ObjectField, 6> kBorders{&C::noneBorder,   &C::classicBorder,  &C::neonHeartBorder,
                                              &C::travelBorder, &C::confettiBorder, &C::featherBorder};
// Shares its index with kBorders, kLabels and kOptionNames, so a new option has to take the same
// position in all four tables.
constexpr std::array<ObjectField, 6> kDots{&C::noneDot,   &C::classicDot,  &C::neonHeartDot,
                                           &C::travelDot, &C::confettiDot, &C::featherDot};
constexpr std::array<LabelField, 6> kLabels{&C::noneText,   &C::classicText,  &C::neonHeartText,
                                            &C::travelText, &C::confettiText, &C::featherText};
// Used for log messages only; nothing is matched against these strings.
constexpr std::array<const char*, 6> kOptionNames{"none", "classic", "neon heart", "travel", "confetti", "feather"};
// The previews of options 1..5.
constexpr std::array<ObjectField, 5> kPreviews{&C::classicTheme, &C::neonHeartTheme, &C::travelTheme, &C::confettiTheme,
                                               &C::featherTheme};
constexpr int kClassic = 1;

} // namespace

IntoSceneIntroController* IntoSceneIntroController::Instance = nullptr;

// Clears the shared pointer only while it still points here, so destroying an older controller
// leaves a newer one registered.
IntoSceneIntroController::~IntoSceneIntroController()
{
    if (Instance == this) Instance = nullptr;
}

void IntoSceneIntroController::Awake()
{
    Instance = this;
}

void IntoSceneIntroController::Start()
{
    // The string is the same name that Reflect registers for this routine; keep the two in step.
    StartRoutine(StartFirstClassicTheme(), "StartFirstClassicTheme");
}

engine::Routine IntoSceneIntroController::StartFirstClassicTheme()
{
    // Suspends the routine, not the caller, so Start returns at once.
    co_await engine::WaitSeconds{1.0f};
    // Going through the handler, rather than only lighting the option, also stores the classic
    // preview's name as the chosen intro.
    OpenClassicTheme();
}

// Walks every option and sets it on or off by comparing its index, so no earlier selection has to
// be remembered. Highlight(3) activates the travel border and dot, turns the travel label yellow,
// and resets the other five.
void IntoSceneIntroController::Highlight(int option)
{
    for (size_t i = 0; i < kBorders.size(); ++i)
        SetActiveRef(this->*kBorders[i], static_cast<int>(i) == option, kOwner, "border");
    for (size_t i = 0; i < kDots.size(); ++i)
        SetActiveRef(this->*kDots[i], static_cast<int>(i) == option, kOwner, "dot");
    if (option == kClassic) engine::Debug::Log("dyhduj classic");
    for (size_t i = 0; i < kLabels.size(); ++i) {
        ChangeTextColor* label = (this->*kLabels[i]).Get();
        // A missing label is logged and the loop goes on, so one unset reference does not leave
        // the remaining labels in their old colour.
        if (!label) engine::Debug::Log(std::string(kOwner) + ": no label for " + kOptionNames[i]);
        else if (static_cast<int>(i) == option) label->ChangeColorToYellow();
        else label->ChangeColorToWhite();
    }
}

// Expects 1 to 5. Option 0 has no preview and belongs to SelectNone, because intro - 1 is used as
// an index below.
void IntoSceneIntroController::Choose(int intro)
{
    Highlight(intro);
    // The preview table has no entry for none, so it runs one behind the others: intro 3 shows
    // kPreviews[2], the travel preview, and hides the other four.
    for (size_t i = 0; i < kPreviews.size(); ++i)
        SetActiveRef(this->*kPreviews[i], static_cast<int>(i) + 1 == intro, kOwner, "preview");
    engine::GameObject* preview = (this->*kPreviews[static_cast<size_t>(intro - 1)]).Get();
    // The name comes from the preview object itself. If the preview or its IntroName is missing,
    // the highlight has already moved but the stored name stays what it was.
    IntroName* name = preview ? preview->GetComponent<IntroName>() : nullptr;
    if (name) name->AddThemeName();
    else engine::Debug::Log(std::string(kOwner) + ": no IntroName on the " + kOptionNames[intro] + " preview");
}

void IntoSceneIntroController::OpenClassicTheme()
{
    Choose(1);
}
void IntoSceneIntroController::OpenNeonHeartTheme()
{
    Choose(2);
}
void IntoSceneIntroController::OpenTraveltheme()
{
    Choose(3);
}
void IntoSceneIntroController::OpenConfettiTheme()
{
    Choose(4);
}
void IntoSceneIntroController::OpenFeatherTheme()
{
    Choose(5);
}

// Cannot go through Choose, whose index would be -1 for option 0.
void IntoSceneIntroController::SelectNone()
{
    for (ObjectField preview : kPreviews) SetActiveRef(this->*preview, false, kOwner, "preview");
    Highlight(0);
}

void IntoSceneIntroController::Reflect()
{
    engine::Registry::Define<C>("IntoSceneIntroController")
        .Field("classicTheme", &C::classicTheme)
        .Field("neonHeartTheme", &C::neonHeartTheme)
        .Field("travelTheme", &C::travelTheme)
        .Field("confettiTheme", &C::confettiTheme)
        .Field("featherTheme", &C::featherTheme)
        .Field("noneBorder", &C::noneBorder)
        .Field("classicBorder", &C::classicBorder)
        .Field("neonHeartBorder", &C::neonHeartBorder)
        .Field("travelBorder", &C::travelBorder)
        .Field("confettiBorder", &C::confettiBorder)
        .Field("featherBorder", &C::featherBorder)
        .Field("noneText", &C::noneText)
        .Field("classicText", &C::classicText)
        .Field("neonHeartText", &C::neonHeartText)
        .Field("travelText", &C::travelText)
        .Field("confettiText", &C::confettiText)
        .Field("featherText", &C::featherText)
        .Field("noneDot", &C::noneDot)
        .Field("classicDot", &C::classicDot)
        .Field("neonHeartDot", &C::neonHeartDot)
        .Field("travelDot", &C::travelDot)
        .Field("confettiDot", &C::confettiDot)
        .Field("featherDot", &C::featherDot)
        .Op("OpenClassicTheme", &C::OpenClassicTheme)
        .Op("OpenNeonHeartTheme", &C::OpenNeonHeartTheme)
        .Op("OpenTraveltheme", &C::OpenTraveltheme)
        .Op("OpenConfettiTheme", &C::OpenConfettiTheme)
        .Op("OpenFeatherTheme", &C::OpenFeatherTheme)
        .Op("SelectNone", &C::SelectNone)
        .StartsRoutine("StartFirstClassicTheme", &C::StartFirstClassicTheme);
}

} // namespace zorvane
