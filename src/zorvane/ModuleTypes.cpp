#include "zorvane/ModuleTypes.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/ui/Widgets.hpp"
#include "zorvane/decor/DecorTypes.hpp"
#include "zorvane/launch/DataController.hpp"
#include "zorvane/effects/ObjectShake.hpp"
#include "zorvane/effects/OverlayController.hpp"
#include "zorvane/effects/SeekbarController.hpp"
#include "zorvane/effects/ShakeTween.hpp"
#include "zorvane/effects/SliderController.hpp"
#include "zorvane/media/AssetLoader.hpp"
#include "zorvane/media/FadeImage.hpp"
#include "zorvane/media/ImageController.hpp"

namespace zorvane {

void RegisterModuleTypes()
{
    engine::RegisterWidgetTypes();
    engine::RegisterAnimationTypes();
    DataController::Reflect();
    AssetLoader::Reflect();
    RegisterDecorTypes();
    ImageController::Reflect();
    FadeImage::Reflect();
    SeekbarController::Reflect();
    SliderController::Reflect();
    ShakeTween::Reflect();
    ObjectShake::Reflect();
    OverlayController::Reflect();
}

} // namespace zorvane
