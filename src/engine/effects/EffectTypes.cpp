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
namespace {

template <class Effect>
TypeBuilder<Effect> DefineEffect(const char* name)
{
    return Registry::Define<Effect>(name).template Base<ShaderEffect>();
}

void RegisterColourEffects()
{
    DefineEffect<GrayscaleEffect>("GrayscaleEffect").Field("effectAmount", &GrayscaleEffect::effectAmount);
    DefineEffect<FourColourGradientEffect>("FourColourGradientEffect")
        .Field("colour1", &FourColourGradientEffect::colour1)
        .Field("colour2", &FourColourGradientEffect::colour2)
        .Field("colour3", &FourColourGradientEffect::colour3)
        .Field("colour4", &FourColourGradientEffect::colour4)
        .Field("speed", &FourColourGradientEffect::speed);
    DefineEffect<FrozenEffect>("FrozenEffect")
        .Field("icyTint", &FrozenEffect::icyTint)
        .Field("frost", &FrozenEffect::frost);
    DefineEffect<GoldEffect>("GoldEffect")
        .Field("amount", &GoldEffect::amount)
        .Field("sheenSpeed", &GoldEffect::sheenSpeed);
    DefineEffect<PlasmaRainbowEffect>("PlasmaRainbowEffect")
        .Field("alpha", &PlasmaRainbowEffect::alpha)
        .Field("offset", &PlasmaRainbowEffect::offset)
        .Field("speed", &PlasmaRainbowEffect::speed);
    DefineEffect<ShinyReflectionEffect>("ShinyReflectionEffect")
        .Field("lightSize", &ShinyReflectionEffect::lightSize)
        .Field("intensity", &ShinyReflectionEffect::intensity)
        .Field("period", &ShinyReflectionEffect::period);
    DefineEffect<LightningEffect>("LightningEffect")
        .Field("zigzag", &LightningEffect::zigzag)
        .Field("glow", &LightningEffect::glow);
    DefineEffect<AnimatedNoiseEffect>("AnimatedNoiseEffect")
        .Field("noiseAmount", &AnimatedNoiseEffect::noiseAmount)
        .Field("framesPerSecond", &AnimatedNoiseEffect::framesPerSecond);
}

void RegisterWarpEffects()
{
    DefineEffect<CompressionEffect>("CompressionEffect").Field("strength", &CompressionEffect::strength);
    DefineEffect<DistortionEffect>("DistortionEffect")
        .Field("offsetX", &DistortionEffect::offsetX)
        .Field("offsetY", &DistortionEffect::offsetY)
        .Field("autoWaveX", &DistortionEffect::autoWaveX)
        .Field("autoWaveY", &DistortionEffect::autoWaveY)
        .Field("waveSpeed", &DistortionEffect::waveSpeed)
        .Field("waves", &DistortionEffect::waves);
    DefineEffect<GrassEffect>("GrassEffect").Field("speed", &GrassEffect::speed).Field("bend", &GrassEffect::bend);
    DefineEffect<HeatEffect>("HeatEffect").Field("speed", &HeatEffect::speed).Field("heat", &HeatEffect::heat);
    DefineEffect<LiquidEffect>("LiquidEffect")
        .Field("heat", &LiquidEffect::heat)
        .Field("speed", &LiquidEffect::speed)
        .Field("value", &LiquidEffect::value);
    DefineEffect<ScrollZoomEffect>("ScrollZoomEffect")
        .Field("zoom", &ScrollZoomEffect::zoom)
        .Field("offsetX", &ScrollZoomEffect::offsetX)
        .Field("offsetY", &ScrollZoomEffect::offsetY)
        .Field("autoScrollX", &ScrollZoomEffect::autoScrollX)
        .Field("autoScrollY", &ScrollZoomEffect::autoScrollY)
        .Field("scrollSpeedX", &ScrollZoomEffect::scrollSpeedX)
        .Field("scrollSpeedY", &ScrollZoomEffect::scrollSpeedY);
}

} // namespace

void RegisterEffectTypes()
{
    Registry::Define<ShaderEffect>("ShaderEffect"); // before the kinds, which name it as their base
    RegisterColourEffects();
    RegisterWarpEffects();
}

} // namespace zorvane::engine
