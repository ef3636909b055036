/*
 * Ties a kind, as a compile-time number, to everything its effect needs. An entry's types are
 * deduced from its build function and member pointers, and the kind's position in the tuple
 * selects the entry. KindEffect<K> inherits that entry's values struct, so the fields a scene
 * tunes are the very ones MakeKernel hands to the builder. A new kind needs an enumerator and an
 * entry at the same position; the order is checked when compiling, and the name and kind lists
 * follow from the table.
 */
#pragma once

#include "engine/effects/ShaderEffect.hpp"
#include "engine/render/GrayscaleAmount.hpp"
#include "platform/raster/effects/EffectKernels.hpp"

#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

// The shader effect catalogue: one entry per kind gives its name, its kernel builder and the
// tuning values a scene may set by name. The values and their defaults are the kernel's own
// struct, so each is written once; the effect component is KindEffect<kind>.
namespace zorvane::engine {

namespace fx = platform::effects;

// How a scene gives a tuning value.
enum class ParamRole {
    Value,  // as the kernel takes it: a number or a colour
    Switch, // true or false, kept as 1 or 0
};

// Pairs a scene name with a pointer to the field it sets. Owner is the struct that declares the
// field, not the one named in the table: &TurningCorners::topLeft is inherited, so its Owner is
// the base struct, while speed has TurningCorners.
template <class Owner, class M>
struct EffectParam {
    const char* name;
    M Owner::*member;
    ParamRole role = ParamRole::Value;
};
// Lets the table leave out the role, which then takes its default of Value.
template <class Owner, class M>
EffectParam(const char*, M Owner::*) -> EffectParam<Owner, M>;
template <class Owner, class M>
EffectParam(const char*, M Owner::*, ParamRole) -> EffectParam<Owner, M>;

// Values is deduced from the build function's parameter and Params from the trailing arguments, so
// the table spells out neither.
template <class Values, class... Params>
struct EffectEntry {
    using ValuesType = Values;

    constexpr EffectEntry(ShaderEffectKind k, std::string_view n, platform::PixelKernel (*b)(const Values&, float),
                          Params... p)
        : kind(k),
          name(n),
          build(b),
          params(p...)
    {}

    // Must equal the entry's position in the table, since kEntryOf goes by position and does not
    // read it.
    ShaderEffectKind kind;
    std::string_view name; // the kind's name; its scene type is the name + "Effect"
    platform::PixelKernel (*build)(const Values&, float time);
    // A tuple rather than an array, since fields of different type or owner make different
    // EffectParam types.
    std::tuple<Params...> params;
};

// Gray at amount 0 is no change: no kernel, since the plain draw is cheaper.
inline platform::PixelKernel GrayscaleUnlessNone(const fx::GrayscaleValues& values, float time)
{
    // Only an exact zero skips the kernel: 0.001 still builds one. The empty kernel makes
    // MakeKernel return false.
    return values.amount == 0.0f ? platform::PixelKernel{} : fx::GrayscaleKernel(values, time);
}

// The corner colours and how fast they drift round, in corners per second.
struct TurningCorners : fx::FourColourGradientValues {
    // At 0.1 a colour needs 10 seconds to reach the next corner.
    float speed = 0.1f;
};
// Gives the gradient the builder signature the table needs: the platform call takes the speed as a
// separate argument, and the rest passes as the base struct.
inline platform::PixelKernel TurningCornersKernel(const TurningCorners& values, float time)
{
    return fx::FourColourGradientKernel(values, values.speed, time);
}

using Kind_ = ShaderEffectKind;
using Role_ = ParamRole;

// In ShaderEffectKind's order.
inline constexpr std::tuple kShaderEffectTable{
    EffectEntry{Kind_::Grayscale, "Grayscale", &GrayscaleUnlessNone,
                EffectParam{"effectAmount", &fx::GrayscaleValues::amount}},
    EffectEntry{Kind_::FourColourGradient, "FourColourGradient", &TurningCornersKernel,
                EffectParam{"colour1", &TurningCorners::topLeft}, EffectParam{"colour2", &TurningCorners::topRight},
                EffectParam{"colour3", &TurningCorners::bottomLeft},
                EffectParam{"colour4", &TurningCorners::bottomRight}, EffectParam{"speed", &TurningCorners::speed}},
    EffectEntry{Kind_::Compression, "Compression", &fx::CompressionKernel,
                EffectParam{"strength", &fx::CompressionValues::strength}},
    EffectEntry{
        Kind_::Distortion, "Distortion", &fx::DistortionKernel, EffectParam{"offsetX", &fx::DistortionValues::offsetX},
        EffectParam{"offsetY", &fx::DistortionValues::offsetY},
        EffectParam{"autoWaveX", &fx::DistortionValues::autoWaveX, Role_::Switch},
        EffectParam{"autoWaveY", &fx::DistortionValues::autoWaveY, Role_::Switch},
        EffectParam{"waveSpeed", &fx::DistortionValues::waveSpeed}, EffectParam{"waves", &fx::DistortionValues::waves}},
    EffectEntry{Kind_::Frozen, "Frozen", &fx::FrozenKernel, EffectParam{"icyTint", &fx::FrozenValues::icyTint},
                EffectParam{"frost", &fx::FrozenValues::frost}},
    EffectEntry{Kind_::Gold, "Gold", &fx::GoldKernel, EffectParam{"amount", &fx::GoldValues::amount},
                EffectParam{"sheenSpeed", &fx::GoldValues::sheenSpeed}},
    EffectEntry{Kind_::Grass, "Grass", &fx::GrassKernel, EffectParam{"speed", &fx::GrassValues::speed},
                EffectParam{"bend", &fx::GrassValues::bend}},
    EffectEntry{Kind_::Heat, "Heat", &fx::HeatKernel, EffectParam{"speed", &fx::HeatValues::speed},
                EffectParam{"heat", &fx::HeatValues::heat}},
    EffectEntry{Kind_::Lightning, "Lightning", &fx::LightningKernel,
                EffectParam{"zigzag", &fx::LightningValues::zigzag}, EffectParam{"glow", &fx::LightningValues::glow}},
    EffectEntry{Kind_::Liquid, "Liquid", &fx::LiquidKernel, EffectParam{"heat", &fx::LiquidValues::heat},
                EffectParam{"speed", &fx::LiquidValues::speed}, EffectParam{"value", &fx::LiquidValues::value}},
    EffectEntry{Kind_::AnimatedNoise, "AnimatedNoise", &fx::AnimatedNoiseKernel,
                EffectParam{"noiseAmount", &fx::AnimatedNoiseValues::noiseAmount},
                EffectParam{"framesPerSecond", &fx::AnimatedNoiseValues::framesPerSecond}},
    EffectEntry{
        Kind_::ScrollZoom, "ScrollZoom", &fx::ScrollZoomKernel, EffectParam{"zoom", &fx::ScrollZoomValues::zoom},
        EffectParam{"offsetX", &fx::ScrollZoomValues::offsetX}, EffectParam{"offsetY", &fx::ScrollZoomValues::offsetY},
        EffectParam{"autoScrollX", &fx::ScrollZoomValues::autoScrollX, Role_::Switch},
        EffectParam{"autoScrollY", &fx::ScrollZoomValues::autoScrollY, Role_::Switch},
        EffectParam{"scrollSpeedX", &fx::ScrollZoomValues::scrollSpeedX},
        EffectParam{"scrollSpeedY", &fx::ScrollZoomValues::scrollSpeedY}},
    EffectEntry{Kind_::PlasmaRainbow, "PlasmaRainbow", &fx::PlasmaRainbowKernel,
                EffectParam{"alpha", &fx::PlasmaRainbowValues::alpha},
                EffectParam{"offset", &fx::PlasmaRainbowValues::offset},
                EffectParam{"speed", &fx::PlasmaRainbowValues::speed}},
    EffectEntry{Kind_::ShinyReflection, "ShinyReflection", &fx::ShinyReflectionKernel,
                EffectParam{"lightSize", &fx::ShinyReflectionValues::lightSize},
                EffectParam{"intensity", &fx::ShinyReflectionValues::intensity},
                EffectParam{"period", &fx::ShinyReflectionValues::period}},
};

inline constexpr size_t kShaderEffectKindTotal = std::tuple_size_v<decltype(kShaderEffectTable)>;

// The enumerator's value is the tuple index: Frozen is 4, so it selects the fifth entry. This is a
// const reference, so const and & must be stripped before ValuesType can be named.
template <ShaderEffectKind K>
inline constexpr const auto& kEntryOf = std::get<static_cast<size_t>(K)>(kShaderEffectTable);

// Compares entry I's kind with enumerator value I. Swapping the Gold and Grass entries, at 5 and
// 6, would make it false and stop the build; without the check, kEntryOf for Gold would quietly
// give the grass kernel.
template <size_t... I>
constexpr bool InKindOrder(std::index_sequence<I...>)
{
    return ((std::get<I>(kShaderEffectTable).kind == static_cast<ShaderEffectKind>(I)) && ...);
}
static_assert(InKindOrder(std::make_index_sequence<kShaderEffectKindTotal>()),
              "one entry per kind, in ShaderEffectKind's order");

// For FourColourGradient this is TurningCorners, so the component gets speed beside the corner
// colours.
template <ShaderEffectKind K>
using EffectValues = typename std::remove_cvref_t<decltype(kEntryOf<K>)>::ValuesType;

// The beat blink drives the gray-scale amount.
template <class Effect>
class GrayscaleBlink : public GrayscaleAmount {
public:
    // Effect must derive from this class and have a field named amount. The downcast reaches the
    // amount inherited from GrayscaleValues, the same one the kernel builder reads.
    [[nodiscard]] float GetEffectAmount() const override { return static_cast<const Effect&>(*this).amount; }
    // Shows at the next MakeKernel call, which reports no kernel if the amount is 0.
    void SetEffectAmount(float amount) override { static_cast<Effect&>(*this).amount = amount; }
};
// An empty base for the other kinds, so only the gray-scale component is a GrayscaleAmount.
struct NoBlink {};

// The component of one kind: its tuning values are public fields, under the kernel's names.
template <ShaderEffectKind K>
class KindEffect final
    : public ShaderEffect,
      public EffectValues<K>,
      public std::conditional_t<K == ShaderEffectKind::Grayscale, GrayscaleBlink<KindEffect<K>>, NoBlink> {
public:
    static constexpr ShaderEffectKind kKind = K;

    [[nodiscard]] ShaderEffectKind Kind() const override { return K; }
    [[nodiscard]] bool MakeKernel(float time, platform::PixelKernel& kernel) const override
    {
        // The component converts to its values base, so the fields are read afresh at each call
        // and a tuned value shows in the next kernel.
        kernel = kEntryOf<K>.build(*this, time);
        // False when the builder left both parts unset, as Grayscale does at amount 0; the
        // caller's kernel has been overwritten by then.
        return kernel.warp || kernel.shade;
    }
};

using GrayscaleEffect = KindEffect<ShaderEffectKind::Grayscale>;
using FourColourGradientEffect = KindEffect<ShaderEffectKind::FourColourGradient>;
using CompressionEffect = KindEffect<ShaderEffectKind::Compression>;
using DistortionEffect = KindEffect<ShaderEffectKind::Distortion>;
using FrozenEffect = KindEffect<ShaderEffectKind::Frozen>;
using GoldEffect = KindEffect<ShaderEffectKind::Gold>;
using GrassEffect = KindEffect<ShaderEffectKind::Grass>;
using HeatEffect = KindEffect<ShaderEffectKind::Heat>;
using LightningEffect = KindEffect<ShaderEffectKind::Lightning>;
using LiquidEffect = KindEffect<ShaderEffectKind::Liquid>;
using AnimatedNoiseEffect = KindEffect<ShaderEffectKind::AnimatedNoise>;
using ScrollZoomEffect = KindEffect<ShaderEffectKind::ScrollZoom>;
using PlasmaRainbowEffect = KindEffect<ShaderEffectKind::PlasmaRainbow>;
using ShinyReflectionEffect = KindEffect<ShaderEffectKind::ShinyReflection>;

} // namespace zorvane::engine
