#pragma once

#include "platform/raster/PixelOps.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

// Eight-lane maths for the kernel path (GCC/Clang vector types of 32 bytes). Code built for
// a processor with AVX2 runs each step as one instruction; elsewhere (plain x86-64, ARM's
// NEON) the compiler splits it into two halves of four, which is what those machines have.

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

// GCC turns compares, selects, shuffles and narrowing conversions of 32-byte vectors into
// one lane at a time on a processor whose vectors are 16 bytes (ARM, x86 without AVX2); clang
// splits them. Those steps go through the helpers below, which there work on the two halves.
// The AVX2 clone of a build with both clones shares the baseline's source and keeps the whole
// vectors, so only builds without clones split.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__AVX2__) &&                                                  \
    !(defined(__x86_64__) && defined(__ELF__) && !defined(ZORVANE_NO_LANE_CLONES))
#define ZORVANE_LANES_IN_HALVES 1
#else
#define ZORVANE_LANES_IN_HALVES 0
#endif

namespace zorvane::platform::lanes {

using Floats = float __attribute__((vector_size(32)));
using Ints = int32_t __attribute__((vector_size(32)));
using Words = uint32_t __attribute__((vector_size(32)));
inline constexpr int kLanes = 8;

// Defined below for the builds that split.
template <class T>
struct Pair;
template <class T>
inline constexpr bool kIsPair = false;
template <class T>
inline constexpr bool kIsPair<Pair<T>> = true;

namespace halves {

template <class T, size_t kBytes>
struct VectorOf {
    typedef T type __attribute__((vector_size(kBytes)));
};
template <class V>
using Half = typename VectorOf<std::remove_cvref_t<decltype(std::declval<V>()[0])>, sizeof(V) / 2>::type;

template <class V>
ZORVANE_ALWAYS_INLINE Half<V> Low(V v)
{
    Half<V> h;
    std::memcpy(&h, &v, sizeof h);
    return h;
}
template <class V>
ZORVANE_ALWAYS_INLINE Half<V> High(V v)
{
    Half<V> h;
    std::memcpy(&h, reinterpret_cast<const char*>(&v) + sizeof h, sizeof h);
    return h;
}
template <class R, class L, class H>
ZORVANE_ALWAYS_INLINE R Join(L low, H high)
{
    static_assert(sizeof low + sizeof high == sizeof(R));
    if constexpr (kIsPair<R>) {
        using Half = typename R::Half;
        return R{reinterpret_cast<Half>(low), reinterpret_cast<Half>(high)};
    } else {
        R r;
        std::memcpy(&r, &low, sizeof low);
        std::memcpy(reinterpret_cast<char*>(&r) + sizeof low, &high, sizeof high);
        return r;
    }
}

} // namespace halves

#if ZORVANE_LANES_IN_HALVES
// Eight lanes as two vectors of four. GCC keeps a vector of 32 bytes in memory where the
// processor's vectors are 16 bytes, and every step of the kernels then waits on a store; two
// halves stay in two registers. Its operators work on each half as the vector's would.
template <class T>
struct Pair {
    using Half = typename halves::VectorOf<T, 16>::type;
    Half lo, hi;

    Pair() = default;
    constexpr Pair(Half low, Half high) : lo(low), hi(high) {}
    constexpr Pair(T l0, T l1, T l2, T l3, T l4, T l5, T l6, T l7) : lo{l0, l1, l2, l3}, hi{l4, l5, l6, l7} {}
    ZORVANE_ALWAYS_INLINE T operator[](int i) const { return i < 4 ? lo[i] : hi[i - 4]; }
    ZORVANE_ALWAYS_INLINE Pair operator-() const { return {-lo, -hi}; }
    ZORVANE_ALWAYS_INLINE Pair operator~() const { return {~lo, ~hi}; }
};

// Pair op Pair, Pair op number and number op Pair, and the assigning forms.
#define ZORVANE_PAIR_OPERATOR(op)                                                                                      \
    template <class T>                                                                                                 \
    ZORVANE_ALWAYS_INLINE Pair<T> operator op(Pair<T> a, Pair<T> b)                                                    \
    {                                                                                                                  \
        return {a.lo op b.lo, a.hi op b.hi};                                                                           \
    }                                                                                                                  \
    template <class T, class S, class = std::enable_if_t<std::is_arithmetic_v<S>>>                                     \
    ZORVANE_ALWAYS_INLINE Pair<T> operator op(Pair<T> a, S b)                                                          \
    {                                                                                                                  \
        return {a.lo op b, a.hi op b};                                                                                 \
    }                                                                                                                  \
    template <class T, class S, class = std::enable_if_t<std::is_arithmetic_v<S>>>                                     \
    ZORVANE_ALWAYS_INLINE Pair<T> operator op(S a, Pair<T> b)                                                          \
    {                                                                                                                  \
        return {a op b.lo, a op b.hi};                                                                                 \
    }                                                                                                                  \
    template <class T, class B>                                                                                        \
    ZORVANE_ALWAYS_INLINE Pair<T>& operator op##=(Pair<T>& a, B b)                                                     \
    {                                                                                                                  \
        return a = a op b;                                                                                             \
    }
ZORVANE_PAIR_OPERATOR(+)
ZORVANE_PAIR_OPERATOR(-)
ZORVANE_PAIR_OPERATOR(*)
ZORVANE_PAIR_OPERATOR(/)
ZORVANE_PAIR_OPERATOR(%)
ZORVANE_PAIR_OPERATOR(&)
ZORVANE_PAIR_OPERATOR(|)
ZORVANE_PAIR_OPERATOR(^)
ZORVANE_PAIR_OPERATOR(<<)
ZORVANE_PAIR_OPERATOR(>>)
#undef ZORVANE_PAIR_OPERATOR

// Compares give a mask of signed lanes, all bits set where it holds, as vectors' do.
#define ZORVANE_PAIR_COMPARE(op)                                                                                       \
    template <class T>                                                                                                 \
    ZORVANE_ALWAYS_INLINE Pair<int32_t> operator op(Pair<T> a, Pair<T> b)                                              \
    {                                                                                                                  \
        return {a.lo op b.lo, a.hi op b.hi};                                                                           \
    }                                                                                                                  \
    template <class T, class S, class = std::enable_if_t<std::is_arithmetic_v<S>>>                                     \
    ZORVANE_ALWAYS_INLINE Pair<int32_t> operator op(Pair<T> a, S b)                                                    \
    {                                                                                                                  \
        return {a.lo op b, a.hi op b};                                                                                 \
    }
ZORVANE_PAIR_COMPARE(<)
ZORVANE_PAIR_COMPARE(>)
ZORVANE_PAIR_COMPARE(<=)
ZORVANE_PAIR_COMPARE(>=)
ZORVANE_PAIR_COMPARE(==)
ZORVANE_PAIR_COMPARE(!=)
#undef ZORVANE_PAIR_COMPARE

namespace halves {
template <class T>
ZORVANE_ALWAYS_INLINE typename Pair<T>::Half Low(Pair<T> v)
{
    return v.lo;
}
template <class T>
ZORVANE_ALWAYS_INLINE typename Pair<T>::Half High(Pair<T> v)
{
    return v.hi;
}
} // namespace halves

// The lanes the kernels compute in: pairs of halves where GCC would keep whole vectors in
// memory, the vectors themselves elsewhere.
using KernelFloats = Pair<float>;
using KernelInts = Pair<int32_t>;
using KernelWords = Pair<uint32_t>;
#else
using KernelFloats = Floats;
using KernelInts = Ints;
using KernelWords = Words;
#endif

// The lanes' indices, 0 to 7.
inline constexpr KernelFloats kRamp{0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f};

// Unsigned lanes of the same kind as the signed lanes I.
template <class I>
using WordsOf = std::conditional_t<kIsPair<I>, KernelWords, Words>;

// Two halves as one group of eight lanes.
template <class R, class H>
ZORVANE_ALWAYS_INLINE R Concat(H low, H high)
{
    if constexpr (kIsPair<R>) return R{low, high};
    else return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}

// The same bits as another type of lanes of the same size.
template <class To, class From>
ZORVANE_ALWAYS_INLINE To BitCast(From v)
{
    if constexpr (kIsPair<To>) {
        using Half = typename To::Half;
        return To{reinterpret_cast<Half>(v.lo), reinterpret_cast<Half>(v.hi)};
    } else return reinterpret_cast<To>(v);
}

// Not `Floats{} + v`: without fast maths that is a real addition on every call. Where GCC
// would build a vector of 32 bytes in memory one lane at a time, it is two halves.
ZORVANE_ALWAYS_INLINE KernelFloats Splat(float v)
{
#if ZORVANE_LANES_IN_HALVES
    const KernelFloats::Half h{v, v, v, v};
    return {h, h};
#else
    return Floats{v, v, v, v, v, v, v, v};
#endif
}
ZORVANE_ALWAYS_INLINE Ints SplatInt(int32_t v)
{
#if ZORVANE_LANES_IN_HALVES
    const halves::Half<Ints> h{v, v, v, v};
    return halves::Join<Ints>(h, h);
#else
    return Ints{v, v, v, v, v, v, v, v};
#endif
}

// A value the same in every lane, worked out once per span: lanes in builds that split, where
// GCC would otherwise build them anew at each use; elsewhere the number, which the compiler
// broadcasts as it needs it.
ZORVANE_ALWAYS_INLINE auto Uniform(float v)
{
#if ZORVANE_LANES_IN_HALVES
    return Splat(v);
#else
    return v;
#endif
}

// The lanes' indices from `first` on.
ZORVANE_ALWAYS_INLINE KernelFloats Ramp(float first)
{
#if ZORVANE_LANES_IN_HALVES
    return kRamp + Splat(first);
#else
    return kRamp + first;
#endif
}

// A whole group from or to an array of the lanes' element type.
// Pairs a half at a time: GCC copies 32 bytes it has no register for through memory.
template <class Vector, class T>
ZORVANE_ALWAYS_INLINE Vector Load(const T* p)
{
    Vector v;
    if constexpr (kIsPair<Vector>) {
        std::memcpy(&v.lo, p, sizeof v.lo);
        std::memcpy(&v.hi, reinterpret_cast<const char*>(p) + sizeof v.lo, sizeof v.hi);
    } else std::memcpy(&v, p, sizeof v);
    return v;
}
template <class Vector, class T>
ZORVANE_ALWAYS_INLINE void Store(T* p, Vector v)
{
    if constexpr (kIsPair<Vector>) {
        std::memcpy(p, &v.lo, sizeof v.lo);
        std::memcpy(reinterpret_cast<char*>(p) + sizeof v.lo, &v.hi, sizeof v.hi);
    } else std::memcpy(p, &v, sizeof v);
}

// fn on whole vectors, or where GCC would go lane by lane, on each half of them, joined
// into an R.
template <class R, class Fn, class... V>
ZORVANE_ALWAYS_INLINE R Split(Fn fn, V... v)
{
#if ZORVANE_LANES_IN_HALVES
    return halves::Join<R>(fn(halves::Low(v)...), fn(halves::High(v)...));
#else
    return R(fn(v...));
#endif
}

// b as a vector like V: itself, or a number in every lane.
template <class V, class B>
ZORVANE_ALWAYS_INLINE V Lanes(B b)
{
    if constexpr (std::is_same_v<B, V>) return b;
    else {
        using Element = std::remove_cvref_t<decltype(std::declval<V>()[0])>;
        const auto e = static_cast<Element>(b);
#if ZORVANE_LANES_IN_HALVES
        const halves::Half<V> h{e, e, e, e};
        return halves::Join<V>(h, h);
#else
        static_assert(sizeof(V) == kLanes * sizeof e);
        return V{e, e, e, e, e, e, e, e}; // not V{} + e: for floats a real addition
#endif
    }
}

// Lane by lane a < b (and so on; b a vector or a number for every lane): all bits set where
// it holds, as the vector compares give. Whole vectors take numbers as they are, as the
// compiler broadcasts them best.
#if ZORVANE_LANES_IN_HALVES
#define ZORVANE_LANES_COMPARE(name, op)                                                                                \
    template <class V, class B>                                                                                        \
    ZORVANE_ALWAYS_INLINE auto name(V a, B b)                                                                          \
    {                                                                                                                  \
        using M = decltype(a op a);                                                                                    \
        return Split<M>([](auto x, auto y) ZORVANE_LAMBDA_INLINE { return x op y; }, a, Lanes<V>(b));                  \
    }
#else
#define ZORVANE_LANES_COMPARE(name, op)                                                                                \
    template <class V, class B>                                                                                        \
    ZORVANE_ALWAYS_INLINE auto name(V a, B b)                                                                          \
    {                                                                                                                  \
        return a op b;                                                                                                 \
    }
#endif
ZORVANE_LANES_COMPARE(Less, <)
ZORVANE_LANES_COMPARE(Greater, >)
ZORVANE_LANES_COMPARE(LessEqual, <=)
ZORVANE_LANES_COMPARE(GreaterEqual, >=)
ZORVANE_LANES_COMPARE(Equal, ==)
#undef ZORVANE_LANES_COMPARE

// Lane by lane mask ? a : b, either of a and b a vector or a number for every lane.
template <class M, class A, class B>
ZORVANE_ALWAYS_INLINE auto Select(M mask, A a, B b)
{
#if ZORVANE_LANES_IN_HALVES
    using V = std::conditional_t<std::is_arithmetic_v<A>, B, A>;
    return Split<V>([](auto m, auto x, auto y) ZORVANE_LAMBDA_INLINE { return m ? x : y; }, mask, Lanes<V>(a),
                    Lanes<V>(b));
#else
    return mask ? a : b;
#endif
}

// Eight bytes from each of a and b side by side, read straight into a vector.
ZORVANE_ALWAYS_INLINE auto LoadPair(const void* a, const void* b)
{
    using Pair = uint64_t __attribute__((vector_size(16)));
    Pair low{}, high{};
    std::memcpy(&low, a, 8);
    std::memcpy(&high, b, 8);
    return __builtin_shufflevector(low, high, 0, 2);
}

// Whether every lane of a mask is set.
template <class M>
ZORVANE_ALWAYS_INLINE bool All(M mask)
{
#if ZORVANE_LANES_IN_HALVES
    using Half = halves::Half<M>;
    Half m = halves::Low(mask) & halves::High(mask);
    m &= __builtin_shufflevector(m, m, 2, 3, 0, 1);
    m &= __builtin_shufflevector(m, m, 1, 0, 3, 2);
    return m[0] != 0;
#else
    mask &= __builtin_shufflevector(mask, mask, 4, 5, 6, 7, 0, 1, 2, 3);
    mask &= __builtin_shufflevector(mask, mask, 2, 3, 0, 1, 6, 7, 4, 5);
    mask &= __builtin_shufflevector(mask, mask, 1, 0, 3, 2, 5, 4, 7, 6);
    return mask[0] != 0;
#endif
}

// The lanes built straight from eight loads, lane k from at(k): written lane by lane to
// memory and read back whole, a vector would wait on the stores.
template <class Vector, class At>
ZORVANE_ALWAYS_INLINE Vector Gather(At&& at)
{
#if ZORVANE_LANES_IN_HALVES
    using Half = halves::Half<Vector>;
    return halves::Join<Vector>(Half{at(0), at(1), at(2), at(3)}, Half{at(4), at(5), at(6), at(7)});
#else
    return Vector{at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)};
#endif
}

// __builtin_shufflevector(a, b, kPick...) of eight lanes, each half of it taken from at most
// two halves of a and b.
template <int... kPick, class V>
ZORVANE_ALWAYS_INLINE V Shuffle(V a, V b)
{
    static_assert(sizeof...(kPick) == 8);
#if ZORVANE_LANES_IN_HALVES
    using Half = halves::Half<V>;
    const Half quarters[4] = {halves::Low(a), halves::High(a), halves::Low(b), halves::High(b)};
    constexpr int pick[] = {kPick...};
    const auto half = [&]<int kFirst>() ZORVANE_LAMBDA_INLINE {
        constexpr int from = std::min({pick[kFirst], pick[kFirst + 1], pick[kFirst + 2], pick[kFirst + 3]}) / 4;
        constexpr int to = std::max({pick[kFirst], pick[kFirst + 1], pick[kFirst + 2], pick[kFirst + 3]}) / 4;
        static_assert(to - from <= 1, "a half drawn from more than two halves");
        constexpr auto at = [](int lane) { return lane / 4 == from ? lane % 4 : lane % 4 + 4; };
        return __builtin_shufflevector(quarters[from], quarters[to], at(pick[kFirst]), at(pick[kFirst + 1]),
                                       at(pick[kFirst + 2]), at(pick[kFirst + 3]));
    };
    return halves::Join<V>(half.template operator()<0>(), half.template operator()<4>());
#else
    return __builtin_shufflevector(a, b, kPick...);
#endif
}

// a < b ? a : b and a > b ? a : b, written as one expression so that whole vectors become
// the processor's min and max; b may be a number for every lane.
template <class V, class B>
ZORVANE_ALWAYS_INLINE V Min(V a, B b)
{
#if ZORVANE_LANES_IN_HALVES
    return Split<V>([](auto x, auto y) ZORVANE_LAMBDA_INLINE { return x < y ? x : y; }, a, Lanes<V>(b));
#else
    return a < b ? a : b;
#endif
}
template <class V, class B>
ZORVANE_ALWAYS_INLINE V Max(V a, B b)
{
#if ZORVANE_LANES_IN_HALVES
    return Split<V>([](auto x, auto y) ZORVANE_LAMBDA_INLINE { return x > y ? x : y; }, a, Lanes<V>(b));
#else
    return a > b ? a : b;
#endif
}
// Also sends not-a-number to 0.
ZORVANE_ALWAYS_INLINE KernelFloats Clamp01(KernelFloats v)
{
    return Min(Max(v, KernelFloats{}), Splat(1.0f));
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
#if ZORVANE_LANES_IN_HALVES
ZORVANE_ALWAYS_INLINE KernelFloats ToFloats(KernelInts v)
{
    return {__builtin_convertvector(v.lo, KernelFloats::Half), __builtin_convertvector(v.hi, KernelFloats::Half)};
}
ZORVANE_ALWAYS_INLINE KernelInts ToInts(KernelFloats v)
{
    return {__builtin_convertvector(v.lo, KernelInts::Half), __builtin_convertvector(v.hi, KernelInts::Half)};
}
#endif

} // namespace zorvane::platform::lanes
