/*
 * Attaches, finds and removes shader effects on a game object when the kind is known only at run
 * time. Attaching turns the kind into a concrete class and hands over to the typed template;
 * finding turns a name into a kind and compares it with what each attached effect reports.
 * Removing builds on finding, so both pick the same effect.
 */
#include "engine/effects/ShaderEffects.hpp"

#include "engine/core/Engine.hpp"
#include "engine/effects/AnimatedNoiseEffect.hpp"
#include "engine/effects/CompressionEffect.hpp"
#include "engine/effects/DistortionEffect.hpp"
#include "engine/effects/FourColourGradientEffect.hpp"
#include "engine/effects/FrozenEffect.hpp"
#include "engine/effects/GoldEffect.hpp"
#include "engine/effects/GrassEffect.hpp"
#include "engine/effects/GrayscaleEffect.hpp"
#include "engine/effects/HeatEffect.hpp"
#include "engine/effects/LightningEffect.hpp"
#include "engine/effects/LiquidEffect.hpp"
#include "engine/effects/PlasmaRainbowEffect.hpp"
#include "engine/effects/ScrollZoomEffect.hpp"
#include "engine/effects/ShinyReflectionEffect.hpp"

namespace zorvane::engine {

ShaderEffect& AttachEffect(GameObject& object, ShaderEffectKind kind)
{
    using Kind = ShaderEffectKind;
    // Without a default case, compilers that warn about unhandled enumerators can point here when
    // a kind is added.
    switch (kind) {
    case Kind::Grayscale: return AttachEffect<GrayscaleEffect>(object);
    case Kind::FourColourGradient: return AttachEffect<FourColourGradientEffect>(object);
    case Kind::Compression: return AttachEffect<CompressionEffect>(object);
    case Kind::Distortion: return AttachEffect<DistortionEffect>(object);
    case Kind::Frozen: return AttachEffect<FrozenEffect>(object);
    case Kind::Gold: return AttachEffect<GoldEffect>(object);
    case Kind::Grass: return AttachEffect<GrassEffect>(object);
    case Kind::Heat: return AttachEffect<HeatEffect>(object);
    case Kind::Lightning: return AttachEffect<LightningEffect>(object);
    case Kind::Liquid: return AttachEffect<LiquidEffect>(object);
    case Kind::AnimatedNoise: return AttachEffect<AnimatedNoiseEffect>(object);
    case Kind::ScrollZoom: return AttachEffect<ScrollZoomEffect>(object);
    case Kind::PlasmaRainbow: return AttachEffect<PlasmaRainbowEffect>(object);
    case Kind::ShinyReflection: return AttachEffect<ShinyReflectionEffect>(object);
    }
    // Reached only for a value with no case above; where NDEBUG disables the assert, a grayscale
    // effect is attached so that a reference can still be returned.
    assert(false && "a kind without a class");
    return AttachEffect<GrayscaleEffect>(object);
}

ShaderEffect* FindEffect(const GameObject& object, std::string_view kindName)
{
    const std::optional<ShaderEffectKind> kind = KindFromName(kindName);
    if (!kind) return nullptr;
    // With two effects of one kind, the first in GetComponents order is returned.
    for (ShaderEffect* effect : object.GetComponents<ShaderEffect>())
        if (effect->Kind() == *kind) return effect;
    return nullptr;
}

bool RemoveEffect(GameObject& object, std::string_view kindName)
{
    ShaderEffect* effect = FindEffect(object, kindName);
    if (!effect) return false;
    // One call destroys one effect, so a second of the same kind stays attached.
    Engine::Current().Destroy(effect);
    return true;
}

} // namespace zorvane::engine
