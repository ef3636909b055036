/*
 * Opens and closes the in-app particle themes through one table that pairs each theme object with
 * its border. An opener passes its row number to Open, which unloads a downloaded theme, shows the
 * chosen row alone, has the theme's ParticleText look for its label and makes the theme the target
 * of caption edits. CloseAllThemes unloads in the same way, shows no row and clears the target.
 * Reflect registers the theme and border fields from the same table.
 */
#include "zorvane/particles/ParticlesThemeController.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"
#include "zorvane/launch/DataController.hpp"
#include "zorvane/media/AssetLoader.hpp"
#include "zorvane/particles/ParticleText.hpp"
#include "zorvane/particles/ParticleTextController.hpp"

#include <array>

namespace zorvane {

using PTC = ParticlesThemeController;

namespace {

// Holds pointers to members instead of objects, so one constant table serves any controller
// instance; this->* turns an entry into that instance's reference.
struct ThemeRow {
    const char* key;       // the theme object's field
    const char* borderKey; // its border's field
    PTC::ObjectRef PTC::*theme;
    PTC::ObjectRef PTC::*border;
};

// The row order matters: the openers pass plain indices, from 0 for loveRain to 16 for
// fashionGirl. Moving or inserting a row means renumbering the openers after it. A row added at
// the end leaves them valid, but the array size has to grow with it.
constexpr std::array<ThemeRow, 17> kThemes{{
    {"loveRain", "loveRainBorder", &PTC::loveRain, &PTC::loveRainBorder},
    {"loveCouple", "loveCoupleBorder", &PTC::loveCouple, &PTC::loveCoupleBorder},
    {"festivalJanmashtami", "festivalJanmashtamiBorder", &PTC::festivalJanmashtami, &PTC::festivalJanmashtamiBorder},
    {"festivalEid", "festivalEidBorder", &PTC::festivalEid, &PTC::festivalEidBorder},
    {"religiousMahadev", "religiousMahadevBorder", &PTC::religiousMahadev, &PTC::religiousMahadevBorder},
    {"religiousEsu", "religiousEsuBorder", &PTC::religiousEsu, &PTC::religiousEsuBorder},
    {"birthdayStarBaloon", "birthdayStarBaloonBorder", &PTC::birthdayStarBaloon, &PTC::birthdayStarBaloonBorder},
    {"birthdayNeon", "birthdayNeonBorder", &PTC::birthdayNeon, &PTC::birthdayNeonBorder},
    {"birthdayRibbon", "birthdayRibbonBorder", &PTC::birthdayRibbon, &PTC::birthdayRibbonBorder},
    {"birthdayCandy", "birthdayCandyBorder", &PTC::birthdayCandy, &PTC::birthdayCandyBorder},
    {"borderDot", "borderDotBorder", &PTC::borderDot, &PTC::borderDotBorder},
    {"borderHeart", "borderHeartBorder", &PTC::borderHeart, &PTC::borderHeartBorder},
    {"placesTajmahal", "placesTajmahalBorder", &PTC::placesTajmahal, &PTC::placesTajmahalBorder},
    {"placesEiffel", "placesEiffelBorder", &PTC::placesEiffel, &PTC::placesEiffelBorder},
    {"celebrationBaby", "celebrationBabyBorder", &PTC::celebrationBaby, &PTC::celebrationBabyBorder},
    {"celebrationBabyBaloon", "celebrationBabyBaloonBorder", &PTC::celebrationBabyBaloon,
     &PTC::celebrationBabyBaloonBorder},
    {"fashionGirl", "fashionGirlBorder", &PTC::fashionGirl, &PTC::fashionGirlBorder},
}};

// Theme, border and panel references may be unassigned; those are skipped.
void SetActive(const PTC::ObjectRef& object, bool active)
{
    if (object) object->SetActive(active);
}

// A run on a downloaded theme removes that theme before an in-app one is opened or all are closed.
void UnloadDownloadedTheme()
{
    const DataController* data = DataController::Instance;
    // Only a known "inApp" type skips the unload. Without a DataController the type can't be told,
    // and the unload is still requested.
    if (data && data->themeType == "inApp") return;
    engine::Debug::Log("Unload in Particle Theme");
    if (AssetLoader::Instance) AssetLoader::Instance->UnloadDownloadedBundle();
}

} // namespace

ParticlesThemeController* ParticlesThemeController::Instance = nullptr;

ParticlesThemeController::~ParticlesThemeController()
{
    if (Instance == this) Instance = nullptr;
}

void ParticlesThemeController::ShowOnly(int theme)
{
    // Each loop switches one row on and the rest off: for theme 2, festivalJanmashtami goes on and
    // the other sixteen go off. An index that matches no row switches everything off.
    for (int i = 0; i < static_cast<int>(kThemes.size()); ++i) SetActive(this->*kThemes[i].theme, i == theme);
    for (int i = 0; i < static_cast<int>(kThemes.size()); ++i) SetActive(this->*kThemes[i].border, i == theme);
}

// The index must be from 0 to 16, because kThemes is read here without a range check; the -1 that
// ShowOnly accepts is not valid here.
void ParticlesThemeController::Open(int theme)
{
    UnloadDownloadedTheme();
    ShowOnly(theme);
    // An unassigned theme field gives null here, which ends up in the log branch below.
    engine::GameObject* object = (this->*kThemes[theme].theme).Get();
    // FindTextComponent also updates textActive, so a later click on the edit button picks the
    // dialog that suits this theme.
    if (ParticleText* text = object ? object->GetComponent<ParticleText>() : nullptr) text->FindTextComponent();
    else engine::Debug::Log(std::string("ParticlesThemeController: ") + kThemes[theme].key + " has no ParticleText");
    if (ParticleTextController::Instance) ParticleTextController::Instance->tempSelectedTheme.Reset(object);
}

// This opener and the sixteen below differ only in the row they pass; Reflect registers each under
// its own name, so scene controls can call them without an argument.
void ParticlesThemeController::OpenLoveRain()
{
    Open(0);
}
void ParticlesThemeController::OpenLoveCouple()
{
    Open(1);
}
void ParticlesThemeController::OpenFestivalJanmashtami()
{
    Open(2);
}
void ParticlesThemeController::OpenFestivalEid()
{
    Open(3);
}
void ParticlesThemeController::OpenreligiousMahadev()
{
    Open(4);
}
void ParticlesThemeController::OpenreligiousEsu()
{
    Open(5);
}
// Row 6, because the two love, two festival and two religious themes take rows 0 to 5.
void ParticlesThemeController::OpenBirthdayStarBaloon()
{
    Open(6);
}
void ParticlesThemeController::OpenBirthdayNeon()
{
    Open(7);
}
void ParticlesThemeController::OpenBirthdayRibbon()
{
    Open(8);
}
void ParticlesThemeController::OpenBirthdayCandy()
{
    Open(9);
}
void ParticlesThemeController::OpenBorderDot()
{
    Open(10);
}
void ParticlesThemeController::OpenBorderHeart()
{
    Open(11);
}
void ParticlesThemeController::OpenPlacesTajmahal()
{
    Open(12);
}
void ParticlesThemeController::OpenPlacesEiffel()
{
    Open(13);
}
void ParticlesThemeController::OpenCelebrationBaby()
{
    Open(14);
}
void ParticlesThemeController::OpenCelebrationBabyBaloon()
{
    Open(15);
}
// 16 is the last row of kThemes.
void ParticlesThemeController::OpenFashionGirl()
{
    Open(16);
}

void ParticlesThemeController::CloseAllThemes()
{
    UnloadDownloadedTheme();
    // -1 equals no index in ShowOnly's loops, so all themes and borders go off.
    ShowOnly(-1);
    // With the target cleared, a caption confirmed later is stored but reaches no label.
    if (ParticleTextController::Instance) ParticleTextController::Instance->tempSelectedTheme.Reset();
}

// Hides the panel only: the open theme, its border and the caption target stay as they are.
void ParticlesThemeController::ClosePanel()
{
    SetActive(particlePanel, false);
}

// Has the same effect as ClosePanel, as a separate operation.
void ParticlesThemeController::DoneClick()
{
    SetActive(particlePanel, false);
}

void ParticlesThemeController::Reflect()
{
    auto type = engine::Registry::Define<PTC>("ParticlesThemeController");
    type.Field("particleText", &PTC::particleText);
    // The keys in the table become the registered field names. A new row gets both its fields from
    // these loops, but its opener still needs an Op entry below.
    for (const ThemeRow& row : kThemes) type.Field(row.key, row.theme);
    for (const ThemeRow& row : kThemes) type.Field(row.borderKey, row.border);
    type.Field("particlePanel", &PTC::particlePanel)
        .Op("OpenLoveRain", &PTC::OpenLoveRain)
        .Op("OpenLoveCouple", &PTC::OpenLoveCouple)
        .Op("OpenFestivalJanmashtami", &PTC::OpenFestivalJanmashtami)
        .Op("OpenFestivalEid", &PTC::OpenFestivalEid)
        .Op("OpenreligiousMahadev", &PTC::OpenreligiousMahadev)
        .Op("OpenreligiousEsu", &PTC::OpenreligiousEsu)
        .Op("OpenBirthdayStarBaloon", &PTC::OpenBirthdayStarBaloon)
        .Op("OpenBirthdayNeon", &PTC::OpenBirthdayNeon)
        .Op("OpenBirthdayRibbon", &PTC::OpenBirthdayRibbon)
        .Op("OpenBirthdayCandy", &PTC::OpenBirthdayCandy)
        .Op("OpenBorderDot", &PTC::OpenBorderDot)
        .Op("OpenBorderHeart", &PTC::OpenBorderHeart)
        .Op("OpenPlacesTajmahal", &PTC::OpenPlacesTajmahal)
        .Op("OpenPlacesEiffel", &PTC::OpenPlacesEiffel)
        .Op("OpenCelebrationBaby", &PTC::OpenCelebrationBaby)
        .Op("OpenCelebrationBabyBaloon", &PTC::OpenCelebrationBabyBaloon)
        .Op("OpenFashionGirl", &PTC::OpenFashionGirl)
        .Op("CloseAllThemes", &PTC::CloseAllThemes)
        .Op("ClosePanel", &PTC::ClosePanel)
        .Op("DoneClick", &PTC::DoneClick);
}

} // namespace zorvane
