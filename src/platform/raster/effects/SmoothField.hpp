#pragma once

#include "platform/raster/effects/KernelLanes.hpp"

#include <array>
#include <cmath>

namespace zorvane::platform::effects {

// A field that changes little over a group of pixels is worked out once per group, at its
// first pixel, and interpolated linearly across it: one evaluation of the field (a lane per
// group) serves kLanes groups.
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

// The field at the first pixels of the kLanes groups from pixel `first` on.
template <int kCount, class Field>
ZORVANE_ALWAYS_INLINE FieldValues<kCount> Starts(const KernelSpan& s, int first, Field& field)
{
    Floats u, v;
    if (first + (kLanes - 1) * kLanes < s.count) {
        for (int k = 0; k < kLanes; ++k) u[k] = s.u[first + k * kLanes], v[k] = s.v[first + k * kLanes];
    } else {
        for (int k = 0; k < kLanes; ++k) {
            u[k] = At(s.u, s.count, first + k * kLanes);
            v[k] = At(s.v, s.count, first + k * kLanes);
        }
    }
    return field(u, v);
}

// The field across group `group`: from its start to the next group's.
template <int kCount>
ZORVANE_ALWAYS_INLINE void Across(const FieldValues<kCount>& starts, const FieldValues<kCount>& next, int group,
                                  FieldValues<kCount>& out)
{
    const Floats fraction = kRamp * (1.0f / kLanes);
    for (int k = 0; k < kCount; ++k) {
        const float from = starts[k][group], to = group + 1 < kLanes ? starts[k][group + 1] : next[k][0];
        out[k] = Splat(from) + (to - from) * fraction;
    }
}

} // namespace detail

// How fast a field can change: turns of its fastest wave per sprite along u and along v.
struct Frequency {
    float u, v;
};

// Whether the field turns less than a quarter over a group of this span, so straight lines
// between group starts stay close to it. Small sprites fail, and are worked out exactly.
[[nodiscard]] ZORVANE_ALWAYS_INLINE bool SmoothOverGroups(const KernelSpan& s, Frequency f)
{
    if (s.count < 2) return false;
    const float du = (s.u[s.count - 1] - s.u[0]) / static_cast<float>(s.count - 1);
    const float dv = (s.v[s.count - 1] - s.v[0]) / static_cast<float>(s.count - 1);
    return kLanes * (f.u * std::fabs(du) + f.v * std::fabs(dv)) < 0.25f;
}

// body(group, values): the field's values for the group's pixels, interpolated from the
// group starts where the span allows it and worked out pixel by pixel otherwise. The field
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
    constexpr int kBlock = kLanes * kLanes; // the pixels one evaluation serves
    FieldValues<kCount> starts = detail::Starts<kCount>(s, 0, field);
    for (int first = 0; first < s.count; first += kBlock) {
        const FieldValues<kCount> next = detail::Starts<kCount>(s, first + kBlock, field);
        for (int group = 0; group < kLanes && first + group * kLanes < s.count; ++group) {
            detail::Across<kCount>(starts, next, group, across);
            RunGroup<kShade>(s, first + group * kLanes, run);
        }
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
