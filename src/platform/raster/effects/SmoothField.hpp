#pragma once

#include "platform/raster/effects/KernelLanes.hpp"

#include <array>
#include <cmath>
#include <utility>

namespace zorvane::platform::effects {

// A field that changes little over a few pixels is worked out at every kStep-th pixel only
// (every fourth or every eighth), a lane per sample, and interpolated linearly in between:
// one evaluation of the field serves kLanes * kStep pixels.
template <int kCount>
using FieldValues = std::array<Floats, kCount>;

namespace detail {

// Coordinate `index` of a lane array; past the span's end, continued along its last step.
ZORVANE_ALWAYS_INLINE float At(const float* lane, int count, int index)
{
    if (index < count) return lane[index];
    const float last = lane[count - 1], step = count > 1 ? last - lane[count - 2] : 0.0f;
    return last + step * static_cast<float>(index - count + 1);
}

// The field at every kStep-th pixel from pixel `first` on.
template <int kStep, int kCount, class Field>
ZORVANE_ALWAYS_INLINE FieldValues<kCount> Starts(const KernelSpan& s, int first, Field& field)
{
    if (first + (kLanes - 1) * kStep < s.count) {
        const auto every = [&](const float* lane) ZORVANE_LAMBDA_INLINE {
            return lanes::Gather<Floats>([p = lane + first](int k) ZORVANE_LAMBDA_INLINE { return p[k * kStep]; });
        };
        return field(every(s.u), every(s.v));
    }
    float u[kLanes], v[kLanes]; // the span's last block, once per span
    for (int k = 0; k < kLanes; ++k) {
        u[k] = At(s.u, s.count, first + k * kStep);
        v[k] = At(s.v, s.count, first + k * kStep);
    }
    return field(lanes::Load<Floats>(u), lanes::Load<Floats>(v));
}

// Which sample lane j of group kGroup starts from; kLanes stands for the next block's first.
template <int kStep, int kGroup>
constexpr int SampleOf(int lane)
{
    return kGroup * (kLanes / kStep) + lane / kStep;
}

// The field across group kGroup of the block: each run of kStep pixels goes from its sample
// to the next one (the next block's first after the last).
template <int kStep, int kGroup, int kCount>
ZORVANE_ALWAYS_INLINE void Across(const FieldValues<kCount>& starts, const FieldValues<kCount>& next,
                                  FieldValues<kCount>& out)
{
    static_assert(kLanes == 8 && kLanes % kStep == 0, "the shuffles below pick from eight lanes");
    constexpr auto fractions = [] {
        std::array<float, kLanes> f{};
        for (int j = 0; j < kLanes; ++j) f[j] = static_cast<float>(j % kStep) / kStep;
        return f;
    }();
    const Floats fraction = lanes::Load<Floats>(fractions.data());
    for (int k = 0; k < kCount; ++k) {
        constexpr auto at = SampleOf<kStep, kGroup>;
        const Floats from = lanes::Shuffle<at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)>(starts[k], next[k]);
        const Floats to =
            lanes::Shuffle<at(0) + 1, at(1) + 1, at(2) + 1, at(3) + 1, at(4) + 1, at(5) + 1, at(6) + 1, at(7) + 1>(
                starts[k], next[k]);
        out[k] = from + (to - from) * fraction;
    }
}

// Runs the block's groups in turn, each with its interpolated field, up to the span's end.
template <int kStep, int kCount, bool kShade, class Run, int... kGroups>
ZORVANE_ALWAYS_INLINE void RunBlock(KernelSpan& s, int first, const FieldValues<kCount>& starts,
                                    const FieldValues<kCount>& next, FieldValues<kCount>& across, Run& run,
                                    std::integer_sequence<int, kGroups...>)
{
    const auto one = [&]<int kGroup>() ZORVANE_LAMBDA_INLINE {
        if (first + kGroup * kLanes >= s.count) return false;
        Across<kStep, kGroup, kCount>(starts, next, across);
        groups::RunGroup<kShade>(s, first + kGroup * kLanes, run);
        return true;
    };
    (one.template operator()<kGroups>() && ...);
}

template <int kStep, int kCount, bool kShade, class Field, class Body>
ZORVANE_ALWAYS_INLINE void Interpolated(KernelSpan& s, Field& field, Body& body)
{
    constexpr int kBlock = kLanes * kStep;
    FieldValues<kCount> across;
    const auto run = [&](Group& g) ZORVANE_LAMBDA_INLINE { body(g, across); };
    FieldValues<kCount> starts = Starts<kStep, kCount>(s, 0, field);
    for (int first = 0; first < s.count; first += kBlock) {
        FieldValues<kCount> next = Starts<kStep, kCount>(s, first + kBlock, field);
        RunBlock<kStep, kCount, kShade>(s, first, starts, next, across, run,
                                        std::make_integer_sequence<int, kBlock / kLanes>{});
        starts = next;
    }
}

} // namespace detail

// How fast a field can change: turns of its fastest wave per sprite along u and along v.
struct Frequency {
    float u, v;
};

// The widest step (8 or 4 pixels, 0 for none) over which the field turns less than a
// quarter on this span, so straight lines between samples stay close to it. Small sprites
// get none, and are worked out exactly.
[[nodiscard]] ZORVANE_ALWAYS_INLINE int SmoothStep(const KernelSpan& s, Frequency f)
{
    if (s.count < 2) return 0;
    const float du = (s.u[s.count - 1] - s.u[0]) / static_cast<float>(s.count - 1);
    const float dv = (s.v[s.count - 1] - s.v[0]) / static_cast<float>(s.count - 1);
    const float turnsPerPixel = f.u * std::fabs(du) + f.v * std::fabs(dv);
    return 8 * turnsPerPixel < 0.25f ? 8 : 4 * turnsPerPixel < 0.25f ? 4 : 0;
}

// body(group, values): the field's values for the group's pixels, interpolated from the
// samples where the span allows it and worked out pixel by pixel otherwise. The field is
// called with the coordinates the kernel sees (after the warp, for a shade).
template <int kCount, bool kShade, class Field, class Body>
ZORVANE_ALWAYS_INLINE void ForEachGroupSmooth(KernelSpan& s, Frequency frequency, Field field, Body body)
{
    switch (SmoothStep(s, frequency)) {
    case 8: return detail::Interpolated<8, kCount, kShade>(s, field, body);
    case 4: return detail::Interpolated<4, kCount, kShade>(s, field, body);
    default: groups::ForEachGroup<kShade>(s, [&](Group& g) ZORVANE_LAMBDA_INLINE { body(g, field(g.u, g.v)); });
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
