/*
 * Hands the name of its own object to IntroController as the chosen intro, and can reactivate that
 * object. The selection panel calls AddThemeName on the preview it has just shown; StartIntroTheme
 * later reads the name.
 */
#include "zorvane/themes/IntroName.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"
#include "zorvane/themes/IntroController.hpp"

namespace zorvane {

void IntroName::AddThemeName()
{
    if (!IntroController::Instance) {
        engine::Debug::Log("IntroName: no IntroController to take the name " + Owner().name);
        return;
    }
    // Must equal a name in IntroController's table, such as "NeonHeartTheme"; with any other
    // object name no intro will play.
    IntroController::Instance->introThemename = Owner().name;
    engine::Debug::Log(Owner().name);
}

void IntroName::RestartAnimation()
{
    const IntroController* intro = IntroController::Instance;
    // An absent controller and an unset name both log as an empty name.
    engine::Debug::Log("INTRRRRR" + (intro ? intro->introThemename.value_or("") : std::string()));
    Owner().SetActive(true);
}

void IntroName::Reflect()
{
    engine::Registry::Define<IntroName>("IntroName")
        .Op("AddThemeName", &IntroName::AddThemeName)
        .Op("RestartAnimation", &IntroName::RestartAnimation);
}

} // namespace zorvane
