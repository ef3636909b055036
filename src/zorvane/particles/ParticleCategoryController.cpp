/*
 * Switches the particle category bar, so that one tab's panel, dot and label are highlighted at a
 * time. The public operations only pass a tab number to Select, which walks a constant table of
 * member pointers and updates the rows. Reflect builds its field names from the same table, so the
 * order and the stems of the rows matter to both. No current tab is stored; each call sets the
 * state of the whole bar again.
 */
#include "zorvane/particles/ParticleCategoryController.hpp"

#include "engine/core/Registry.hpp"
#include "zorvane/decor/ChangeTextColor.hpp"
#include "zorvane/particles/ParticlesThemeController.hpp"

#include <array>

namespace zorvane {
namespace {

using PCC = ParticleCategoryController;

// One tab, described by pointers to members rather than to objects, so a single constant table
// serves any controller; Select applies them to this. The stem is the first part of the registered
// field names.
struct TabRow {
    const char* stem;
    PCC::ObjectRef PCC::*category; // null for the none tab
    PCC::LabelRef PCC::*text;
    PCC::ObjectRef PCC::*dot;
};

// Bar order: none, love, festival, religious, birthday, border, places, celebration, fashion.
constexpr std::array<TabRow, 9> kTabs{{
    {"none", nullptr, &PCC::noneText, &PCC::noneDot},
    {"love", &PCC::loveCategory, &PCC::loveText, &PCC::loveDot},
    {"festival", &PCC::festivalCategory, &PCC::festivalText, &PCC::festivalDot},
    {"religious", &PCC::religiousCategory, &PCC::religiousText, &PCC::religiousDot},
    {"birthday", &PCC::birthdayCategory, &PCC::birthdayText, &PCC::birthdayDot},
    {"border", &PCC::borderCategory, &PCC::borderText, &PCC::borderDot},
    {"places", &PCC::placesCategory, &PCC::placesText, &PCC::placesDot},
    {"celebration", &PCC::celebrationCategory, &PCC::celebrationText, &PCC::celebrationDot},
    {"fashion", &PCC::fashionCategory, &PCC::fashionText, &PCC::fashionDot},
}};

} // namespace

// Takes the row number in kTabs, 0 to 8. Select(3) shows the religious panel and hides the other
// seven, lights only dot 3, and turns label 3 yellow and the rest white. References that are not
// set are skipped.
void ParticleCategoryController::Select(int tab)
{
    // The none tab has no panel of its own; choosing it closes the themes instead.
    if (tab == 0 && ParticlesThemeController::Instance) ParticlesThemeController::Instance->CloseAllThemes();
    // Starts at 1 because row 0 has a null category pointer, which must not be dereferenced.
    // Selecting tab 0 therefore hides all eight panels.
    for (int i = 1; i < static_cast<int>(kTabs.size()); ++i)
        if (const ObjectRef& category = this->*kTabs[i].category) category->SetActive(i == tab);
    for (int i = 0; i < static_cast<int>(kTabs.size()); ++i)
        if (const ObjectRef& dot = this->*kTabs[i].dot) dot->SetActive(i == tab);
    // Every label is set on each call, which also returns the previously selected one to white
    // without having to remember it.
    for (int i = 0; i < static_cast<int>(kTabs.size()); ++i) {
        ChangeTextColor* label = (this->*kTabs[i].text).Get();
        if (!label) continue;
        if (i == tab) label->ChangeColorToYellow();
        else label->ChangeColorToWhite();
    }
}

// The numbers in these operations are positions in kTabs. Inserting or moving a row shifts them,
// so both must be changed together.
void ParticleCategoryController::SelectNoneParticle()
{
    Select(0);
}
void ParticleCategoryController::SelectLoveParticle()
{
    Select(1);
}
void ParticleCategoryController::SelectFestivalParticle()
{
    Select(2);
}
void ParticleCategoryController::SelectReligiousParticle()
{
    Select(3);
}
void ParticleCategoryController::SelectBirthdayParticle()
{
    Select(4);
}
void ParticleCategoryController::SelectBorderParticle()
{
    Select(5);
}
void ParticleCategoryController::SelectPlacesParticle()
{
    Select(6);
}
void ParticleCategoryController::SelectCelebrationParticle()
{
    Select(7);
}
void ParticleCategoryController::SelectFashionParticle()
{
    Select(8);
}

// Joins stem and suffix into the field name: "love" gives "loveCategory", "loveText" and
// "loveDot". The names must match the members that scene data refers to, so renaming a stem
// renames three fields.
void ParticleCategoryController::Reflect()
{
    auto type = engine::Registry::Define<PCC>("ParticleCategoryController");
    // The none row is skipped here, so there is no "noneCategory" field; its text and dot are
    // registered like the others.
    for (const TabRow& row : kTabs)
        if (row.category) type.Field((std::string(row.stem) + "Category").c_str(), row.category);
    for (const TabRow& row : kTabs) type.Field((std::string(row.stem) + "Text").c_str(), row.text);
    for (const TabRow& row : kTabs) type.Field((std::string(row.stem) + "Dot").c_str(), row.dot);
    type.Op("SelectNoneParticle", &PCC::SelectNoneParticle)
        .Op("SelectLoveParticle", &PCC::SelectLoveParticle)
        .Op("SelectFestivalParticle", &PCC::SelectFestivalParticle)
        .Op("SelectReligiousParticle", &PCC::SelectReligiousParticle)
        .Op("SelectBirthdayParticle", &PCC::SelectBirthdayParticle)
        .Op("SelectBorderParticle", &PCC::SelectBorderParticle)
        .Op("SelectPlacesParticle", &PCC::SelectPlacesParticle)
        .Op("SelectCelebrationParticle", &PCC::SelectCelebrationParticle)
        .Op("SelectFashionParticle", &PCC::SelectFashionParticle);
}

} // namespace zorvane
