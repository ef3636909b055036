#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "zorvane/themes/ThemeCatalogue.hpp"

#include <array>
#include <optional>
#include <string>

namespace zorvane {

// The seventeen in-app particle themes: each opener shows its theme, hides the others, marks
// the theme's option with its border and makes the theme the caption target. At most one
// theme is open; it is whichever theme object is active.
class ParticlesThemeController : public engine::Behaviour {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    static ParticlesThemeController* Instance;

    std::optional<std::string> particleText; // the caption last confirmed; unset until then

    // Each theme's object and its option's border, in the catalogue's order; a scene sets them
    // by the catalogue's field names ("loveRain", "loveRainBorder", ...).
    std::array<ObjectRef, kThemeCatalogue.size()> themes, borders;
    ObjectRef particlePanel;

    ~ParticlesThemeController() override;
    void Awake() override { Instance = this; }

    void OpenLoveRain();
    void OpenLoveCouple();
    void OpenFestivalJanmashtami();
    void OpenFestivalEid();
    void OpenreligiousMahadev();
    void OpenreligiousEsu();
    void OpenBirthdayStarBaloon();
    void OpenBirthdayNeon();
    void OpenBirthdayRibbon();
    void OpenBirthdayCandy();
    void OpenBorderDot();
    void OpenBorderHeart();
    void OpenPlacesTajmahal();
    void OpenPlacesEiffel();
    void OpenCelebrationBaby();
    void OpenCelebrationBabyBaloon();
    void OpenFashionGirl();
    void CloseAllThemes();
    void ClosePanel();
    void DoneClick();

    static void Reflect();

private:
    void Open(int theme);
    void ShowOnly(int theme); // -1: none
};

} // namespace zorvane
