#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"

namespace zorvane {

class ChangeTextColor;

// The theme panel's category bar: nine tabs (none and eight categories), each showing its
// category's sub-panel and marking its tab with the dot and the yellow label. The none tab
// also closes every theme.
class ParticleCategoryController : public engine::Behaviour {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using LabelRef = engine::Ref<ChangeTextColor>;

    ObjectRef loveCategory, festivalCategory, religiousCategory, birthdayCategory, borderCategory, placesCategory,
        celebrationCategory, fashionCategory;
    LabelRef noneText, loveText, festivalText, religiousText, birthdayText, borderText, placesText, celebrationText,
        fashionText;
    ObjectRef noneDot, loveDot, festivalDot, religiousDot, birthdayDot, borderDot, placesDot, celebrationDot,
        fashionDot;

    void SelectNoneParticle();
    void SelectLoveParticle();
    void SelectFestivalParticle();
    void SelectReligiousParticle();
    void SelectBirthdayParticle();
    void SelectBorderParticle();
    void SelectPlacesParticle();
    void SelectCelebrationParticle();
    void SelectFashionParticle();

    static void Reflect();

private:
    void Select(int tab); // 0 is none, 1..8 the categories in bar order
};

} // namespace zorvane
