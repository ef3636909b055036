/*
 * Calls the registration functions one after another, the engine's groups first and then those of
 * the module. It keeps no state of its own: what gets registered, and under which name, is decided
 * inside the functions called. A new type or group therefore needs its header included above and
 * its call added to the list.
 */
#include "zorvane/ModuleTypes.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/audio/AudioTypes.hpp"
#include "engine/effects/EffectTypes.hpp"
#include "engine/particles/ParticleTypes.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Widgets.hpp"
#include "zorvane/beat/BeatDetection.hpp"
#include "zorvane/beat/BeatTypes.hpp"
#include "zorvane/beat/SyncerTypes.hpp"
#include "zorvane/beat/ThemeListeners.hpp"
#include "zorvane/decor/DecorTypes.hpp"
#include "zorvane/effects/EffectsController.hpp"
#include "zorvane/effects/ObjectShake.hpp"
#include "zorvane/effects/OverlayController.hpp"
#include "zorvane/effects/SeekbarController.hpp"
#include "zorvane/effects/ShakeTween.hpp"
#include "zorvane/effects/SliderController.hpp"
#include "zorvane/export/ExportTypes.hpp"
#include "zorvane/launch/DataController.hpp"
#include "zorvane/launch/LaunchTypes.hpp"
#include "zorvane/media/AssetLoader.hpp"
#include "zorvane/media/AudioController.hpp"
#include "zorvane/media/FadeImage.hpp"
#include "zorvane/media/ImageController.hpp"
#include "zorvane/particles/ParticleThemeTypes.hpp"
#include "zorvane/themes/ThemeTypes.hpp"

namespace zorvane {

void RegisterModuleTypes()
{
    // The engine's types come in groups, one function for each area, and all are registered before
    // the first module type.
    engine::RegisterWidgetTypes();
    engine::RegisterAnimationTypes();
    engine::RegisterAudioTypes();
    engine::RegisterParticleTypes();
    engine::RegisterRenderTypes();
    engine::RegisterEffectTypes();
    // From here on the module's own types follow, some through a class's static Reflect and others
    // through a function that covers a group.
    DataController::Reflect();
    AssetLoader::Reflect();
    RegisterDecorTypes();
    ImageController::Reflect();
    AudioController::Reflect();
    RegisterSyncerTypes();
    RegisterBeatTypes();
    RegisterListenerTypes();
    BeatDetection::Reflect();
    EffectsController::Reflect();
    FadeImage::Reflect();
    SeekbarController::Reflect();
    SliderController::Reflect();
    ShakeTween::Reflect();
    ObjectShake::Reflect();
    OverlayController::Reflect();
    RegisterLaunchTypes();
    RegisterThemeTypes();
    RegisterParticleThemeTypes();
    RegisterExportTypes();
}

} // namespace zorvane
