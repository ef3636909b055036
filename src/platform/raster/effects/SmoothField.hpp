#pragma once

#include "platform/raster/effects/KernelLanes.hpp"

#include <array>
#include <cmath>

namespace zorvane::platform::effects {

// A field that changes little over four pixels is worked out once per four pixels, at each
// group's first pixel, and interpolated linearly across the group: one evaluation of the
// field serves sixteen pixels.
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

// The field at the first pixels of the four groups from pixel `first` on.
template <int kCount, class Field>
ZORVANE_ALWAYS_INLINE FieldValues<kCount> Starts(const KernelSpan& s, int first, Field& field)
{
    if (first + 3 * kLanes < s.count) {
        const float* u = s.u + first;
        const float* v = s.v + first;
        return field(Floats{u[0], u[4], u[8], u[12]}, Floats{v[0], v[4], v[8], v[12]});
    }
    Floats u, v;
    for (int k = 0; k < kLanes; ++k) {
        u[k] = At(s.u, s.count, first + k * kLanes);
        v[k] = At(s.v, s.count, first + k * kLanes);
    }
    return field(u, v);
}

} // namespace detail

// The field across group `kGroup` of four: from its start to the next group's.
template <int kGroup, int kCount>
ZORVANE_ALWAYS_INLINE void Across(const FieldValues<kCount>& starts, const FieldValues<kCount>& next,
                                  FieldValues<kCount>& out)
{
    const Floats quarter{0.0f, 0.25f, 0.5f, 0.75f};
    for (int k = 0; k < kCount; ++k) {
        const float from = starts[k][kGroup];
        float to;
        if constexpr (kGroup + 1 < kLanes) to = starts[k][kGroup + 1];
        else to = next[k][0];
        out[k] = Splat(from) + (to - from) * quarter;
    }
}

// How fast a field can change: turns of its fastest wave per sprite along u and along v.
struct Frequency {
    float u, v;
};

// Whether the field turns less than a quarter over four pixels of this span, so straight
// lines between group starts stay close to it. Small sprites fail, and are worked out exactly.
[[nodiscard]] inline bool SmoothOverGroups(const KernelSpan& s, Frequency f)
{
    if (s.count < 2) return false;
    const float du = (s.u[s.count - 1] - s.u[0]) / static_cast<float>(s.count - 1);
    const float dv = (s.v[s.count - 1] - s.v[0]) / static_cast<float>(s.count - 1);
    return kLanes * (f.u * std::fabs(du) + f.v * std::fabs(dv)) < 0.25f;
}

// body(group, values): the field's values for the group's four pixels, interpolated from
// the group starts where the span allows it and worked out pixel by pixel otherwise. The
// field is called with the coordinates the kernel sees (after the warp, for a shade).
template <int kCount, bool kShade, class Field, class Body>
ZORVANE_ALWAYS_INLINE void ForEachGroupSmooth(KernelSpan& s, Frequency frequency, Field field, Body body)
{
    if (!SmoothOverGroups(s, frequency)) {
        ForEachGroup<kShade>(s, [&](Group& g) { body(g, field(g.u, g.v)); });
        return;
    }
    std::array<FieldValues<kCount>, kLanes> across;
    int group = 0;
    const auto run = [&](Group& g) { body(g, across[static_cast<size_t>(group)]); };
    constexpr int kBlock = kLanes * kLanes; // the pixels of the four groups one evaluation serves
    FieldValues<kCount> starts = detail::Starts<kCount>(s, 0, field);
    for (int first = 0; first < s.count; first += kBlock) {
        const FieldValues<kCount> next = detail::Starts<kCount>(s, first + kBlock, field);
        Across<0, kCount>(starts, next, across[0]), Across<1, kCount>(starts, next, across[1]);
        Across<2, kCount>(starts, next, across[2]), Across<3, kCount>(starts, next, across[3]);
        for (group = 0; group < kLanes && first + group * kLanes < s.count; ++group)
            RunGroup<kShade>(s, first + group * kLanes, run);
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
