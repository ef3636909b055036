#pragma once

#include "platform/raster/PixelOps.hpp"

#include <cstdint>
#include <cstring>

// Eight-lane maths for the kernel path (GCC/Clang vector types of 32 bytes). Code built for
// a processor with AVX2 runs each step as one instruction; elsewhere (plain x86-64, ARM's
// NEON) the compiler splits it into two halves of four, which is what those machines have.

namespace zorvane::platform::lanes {

using Floats = float __attribute__((vector_size(32)));
using Ints = int32_t __attribute__((vector_size(32)));
using Words = uint32_t __attribute__((vector_size(32)));
inline constexpr int kLanes = 8;

// The lanes' indices, 0 to 7.
inline constexpr Floats kRamp{0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f};

// Not `Floats{} + v`: without fast maths that is a real addition on every call.
ZORVANE_ALWAYS_INLINE Floats Splat(float v)
{
    return Floats{v, v, v, v, v, v, v, v};
}
ZORVANE_ALWAYS_INLINE Ints SplatInt(int32_t v)
{
    return Ints{v, v, v, v, v, v, v, v};
}

// A whole group from or to an array of the lanes' element type.
template <class Vector, class T>
ZORVANE_ALWAYS_INLINE Vector Load(const T* p)
{
    Vector v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class Vector, class T>
ZORVANE_ALWAYS_INLINE void Store(T* p, Vector v)
{
    std::memcpy(p, &v, sizeof v);
}

// Whether every lane of a mask is set.
ZORVANE_ALWAYS_INLINE bool All(Ints mask)
{
    mask &= __builtin_shufflevector(mask, mask, 4, 5, 6, 7, 0, 1, 2, 3);
    mask &= __builtin_shufflevector(mask, mask, 2, 3, 0, 1, 6, 7, 4, 5);
    mask &= __builtin_shufflevector(mask, mask, 1, 0, 3, 2, 5, 4, 7, 6);
    return mask[0] != 0;
}

// The lanes built straight from eight loads, lane k from at(k): written lane by lane to
// memory and read back whole, a vector would wait on the stores.
template <class Vector, class At>
ZORVANE_ALWAYS_INLINE Vector Gather(At&& at)
{
    return Vector{at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)};
}

ZORVANE_ALWAYS_INLINE Floats Min(Floats a, Floats b)
{
    return a < b ? a : b;
}
ZORVANE_ALWAYS_INLINE Floats Max(Floats a, Floats b)
{
    return a > b ? a : b;
}
// Also sends not-a-number to 0.
ZORVANE_ALWAYS_INLINE Floats Clamp01(Floats v)
{
    return Min(Max(v, Floats{}), Splat(1.0f));
}

ZORVANE_ALWAYS_INLINE Floats ToFloats(Ints v)
{
    return __builtin_convertvector(v, Floats);
}
// Truncates toward zero, as a cast does.
ZORVANE_ALWAYS_INLINE Ints ToInts(Floats v)
{
    return __builtin_convertvector(v, Ints);
}

} // namespace zorvane::platform::lanes

// The hot loops of the kernel path are built twice on x86-64, for AVX2 and for the plain
// instruction set, and the loader picks the one this processor runs. Everything they call
// must be inlined into them (ZORVANE_ALWAYS_INLINE) to be built for AVX2 too.
// For lambdas in those loops, which the compiler would otherwise be free to call.
#define ZORVANE_LAMBDA_INLINE __attribute__((always_inline))

// GCC only: clang checks the vector calling convention at each call before inlining, so an
// AVX2 clone calling the baseline helpers is an error there. ZORVANE_NO_LANE_CLONES builds
// the baseline only (sanitizer builds, and a run of the baseline kernels on an AVX2 machine).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__AVX2__) && defined(__ELF__) &&       \
    !defined(ZORVANE_NO_LANE_CLONES)
#define ZORVANE_LANE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ZORVANE_LANE_CLONES
#endif
