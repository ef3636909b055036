#pragma once

#include "platform/raster/effects/KernelLanes.hpp"

#include <array>
#include <cmath>
#include <utility>

namespace zorvane::platform::effects {

// A field that changes little over a few pixels is worked out at every kFieldStep-th pixel
// only, a lane per sample, and interpolated linearly in between: one evaluation of the field
// serves kLanes * kFieldStep pixels.
template <int kCount>
using FieldValues = std::array<Floats, kCount>;
inline constexpr int kFieldStep = 4;
inline constexpr int kFieldBlock = kLanes * kFieldStep; // the pixels one evaluation serves
static_assert(kLanes % kFieldStep == 0, "a group spans whole steps");

namespace detail {

// Coordinate `index` of a lane array; past the span's end, continued along its last step.
ZORVANE_ALWAYS_INLINE float At(const float* lane, int count, int index)
{
    if (index < count) return lane[index];
    const float last = lane[count - 1], step = count > 1 ? last - lane[count - 2] : 0.0f;
    return last + step * static_cast<float>(index - count + 1);
}

// The field at every kFieldStep-th pixel from pixel `first` on.
template <int kCount, class Field>
ZORVANE_ALWAYS_INLINE FieldValues<kCount> Starts(const KernelSpan& s, int first, Field& field)
{
    Floats u, v;
    if (first + (kLanes - 1) * kFieldStep < s.count) {
        for (int k = 0; k < kLanes; ++k) u[k] = s.u[first + k * kFieldStep], v[k] = s.v[first + k * kFieldStep];
    } else {
        for (int k = 0; k < kLanes; ++k) {
            u[k] = At(s.u, s.count, first + k * kFieldStep);
            v[k] = At(s.v, s.count, first + k * kFieldStep);
        }
    }
    return field(u, v);
}

// Which sample lane j of group kGroup starts from; kLanes stands for the next block's first.
template <int kGroup>
constexpr int SampleOf(int lane)
{
    return kGroup * (kLanes / kFieldStep) + lane / kFieldStep;
}

// The field across group kGroup of the block: each run of kFieldStep pixels goes from its
// sample to the next one (the next block's first after the last).
template <int kGroup, int kCount>
ZORVANE_ALWAYS_INLINE void Across(const FieldValues<kCount>& starts, const FieldValues<kCount>& next,
                                  FieldValues<kCount>& out)
{
    static_assert(kLanes == 8 && kFieldStep == 4, "the shuffles below are written for two runs a group");
    const Floats fraction{0.0f, 0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f};
    for (int k = 0; k < kCount; ++k) {
        const Floats from = __builtin_shufflevector(starts[k], next[k], SampleOf<kGroup>(0), SampleOf<kGroup>(1),
                                                    SampleOf<kGroup>(2), SampleOf<kGroup>(3), SampleOf<kGroup>(4),
                                                    SampleOf<kGroup>(5), SampleOf<kGroup>(6), SampleOf<kGroup>(7));
        const Floats to = __builtin_shufflevector(
            starts[k], next[k], SampleOf<kGroup>(0) + 1, SampleOf<kGroup>(1) + 1, SampleOf<kGroup>(2) + 1,
            SampleOf<kGroup>(3) + 1, SampleOf<kGroup>(4) + 1, SampleOf<kGroup>(5) + 1, SampleOf<kGroup>(6) + 1,
            SampleOf<kGroup>(7) + 1);
        out[k] = from + (to - from) * fraction;
    }
}

// Runs the block's groups in turn, each with its interpolated field, up to the span's end.
template <int kCount, bool kShade, class Run, int... kGroups>
ZORVANE_ALWAYS_INLINE void RunBlock(KernelSpan& s, int first, const FieldValues<kCount>& starts,
                                    const FieldValues<kCount>& next, FieldValues<kCount>& across, Run& run,
                                    std::integer_sequence<int, kGroups...>)
{
    const auto one = [&]<int kGroup>() ZORVANE_LAMBDA_INLINE {
        if (first + kGroup * kLanes >= s.count) return false;
        Across<kGroup, kCount>(starts, next, across);
        RunGroup<kShade>(s, first + kGroup * kLanes, run);
        return true;
    };
    (one.template operator()<kGroups>() && ...);
}

} // namespace detail

// How fast a field can change: turns of its fastest wave per sprite along u and along v.
struct Frequency {
    float u, v;
};

// Whether the field turns less than a quarter between samples on this span, so straight
// lines between them stay close to it. Small sprites fail, and are worked out exactly.
[[nodiscard]] ZORVANE_ALWAYS_INLINE bool SmoothOverGroups(const KernelSpan& s, Frequency f)
{
    if (s.count < 2) return false;
    const float du = (s.u[s.count - 1] - s.u[0]) / static_cast<float>(s.count - 1);
    const float dv = (s.v[s.count - 1] - s.v[0]) / static_cast<float>(s.count - 1);
    return kFieldStep * (f.u * std::fabs(du) + f.v * std::fabs(dv)) < 0.25f;
}

// body(group, values): the field's values for the group's pixels, interpolated from the
// samples where the span allows it and worked out pixel by pixel otherwise. The field
// is called with the coordinates the kernel sees (after the warp, for a shade).
template <int kCount, bool kShade, class Field, class Body>
ZORVANE_ALWAYS_INLINE void ForEachGroupSmooth(KernelSpan& s, Frequency frequency, Field field, Body body)
{
    if (!SmoothOverGroups(s, frequency)) {
        ForEachGroup<kShade>(s, [&](Group& g) ZORVANE_LAMBDA_INLINE { body(g, field(g.u, g.v)); });
        return;
    }
    FieldValues<kCount> across;
    const auto run = [&](Group& g) ZORVANE_LAMBDA_INLINE { body(g, across); };
    FieldValues<kCount> starts = detail::Starts<kCount>(s, 0, field);
    for (int first = 0; first < s.count; first += kFieldBlock) {
        const FieldValues<kCount> next = detail::Starts<kCount>(s, first + kFieldBlock, field);
        detail::RunBlock<kCount, kShade>(s, first, starts, next, across, run,
                                         std::make_integer_sequence<int, kFieldBlock / kLanes>{});
        starts = next;
    }
}

template <int kCount, class Field, class Body>
ZORVANE_ALWAYS_INLINE void ShadeGroupsSmooth(KernelSpan& s, Frequency frequency, Field field, Body body)
{
    ForEachGroupSmooth<kCount, true>(s, frequency, field, body);
}
template <int kCount, class Field, class Body>
ZORVANE_ALWAYS_INLINE void WarpGroupsSmooth(KernelSpan& s, Frequency frequency, Field field, Body body)
{
    ForEachGroupSmooth<kCount, false>(s, frequency, field, body);
}

} // namespace zorvane::platform::effects
