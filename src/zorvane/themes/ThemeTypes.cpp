/*
 * Gathers the registration of the theme behaviours into one call, so that start-up code needs to
 * know a single function rather than each type.
 */
#include "zorvane/themes/ThemeTypes.hpp"

#include "engine/core/Registry.hpp"
#include "zorvane/themes/AnimationEvents.hpp"
#include "zorvane/themes/EditTextController.hpp"
#include "zorvane/themes/InputFieldTextLimit.hpp"
#include "zorvane/themes/IntoSceneIntroController.hpp"
#include "zorvane/themes/IntroController.hpp"
#include "zorvane/themes/IntroName.hpp"
#include "zorvane/themes/IntroText.hpp"
#include "zorvane/themes/IntroTextNew.hpp"
#include "zorvane/themes/TextPanelController.hpp"
#include "zorvane/themes/ThemeController.hpp"

namespace zorvane {

// Each Reflect call defines its type's registered fields and operations. A new behaviour in this
// group needs its header included above and its own call here.
void RegisterThemeTypes()
{
    ThemeController::Reflect();
    IntroTextNew::Reflect();
    IntroController::Reflect();
    IntroName::Reflect();
    IntoSceneIntroController::Reflect();
    IntroText::Reflect();
    EditTextController::Reflect();
    TextPanelController::Reflect();
    InputFieldTextLimit::Reflect();
    AnimationEvents::Reflect();
}

} // namespace zorvane
