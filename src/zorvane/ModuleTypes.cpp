#include "zorvane/ModuleTypes.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/ui/Widgets.hpp"
#include "zorvane/decor/DecorTypes.hpp"
#include "zorvane/launch/DataController.hpp"
#include "zorvane/media/AssetLoader.hpp"

namespace zorvane {

void RegisterModuleTypes()
{
    engine::RegisterWidgetTypes();
    engine::RegisterAnimationTypes();
    DataController::Reflect();
    AssetLoader::Reflect();
    RegisterDecorTypes();
}

} // namespace zorvane
