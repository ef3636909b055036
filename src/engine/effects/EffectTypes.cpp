/*
 * Registers the shader effect components in one pass: the shared base type first, then each effect
 * through its own static Reflect, which defines the type name and its fields. An effect left out
 * of this list is not registered by this pass.
 */
#include "engine/effects/EffectTypes.hpp"

#include "engine/core/Registry.hpp"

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

void RegisterEffectTypes()
{
    Registry::Define<ShaderEffect>("ShaderEffect"); // before the kinds, which name it as their base
    // These calls follow the base definition because the effects pass ShaderEffect to Base when
    // they define themselves. A new effect's Reflect call belongs below that line too.
    GrayscaleEffect::Reflect();
    FourColourGradientEffect::Reflect();
    FrozenEffect::Reflect();
    GoldEffect::Reflect();
    PlasmaRainbowEffect::Reflect();
    ShinyReflectionEffect::Reflect();
    LightningEffect::Reflect();
    AnimatedNoiseEffect::Reflect();
    CompressionEffect::Reflect();
    DistortionEffect::Reflect();
    GrassEffect::Reflect();
    HeatEffect::Reflect();
    LiquidEffect::Reflect();
    ScrollZoomEffect::Reflect();
}

} // namespace zorvane::engine
