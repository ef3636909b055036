#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Inner-loop helpers must inline even in the biggest loops.
#define ZORVANE_ALWAYS_INLINE [[gnu::always_inline]] inline

// Arithmetic on packed premultiplied pixels (R | G << 8 | B << 16 | A << 24), several channels
// per machine word: the mask 0x00FF00FF holds R and B, a shift by 8 brings G and A into the
// same lanes; widened to 64 bits, all four channels get 16-bit lanes.
namespace zorvane::platform::pixel {

static_assert(std::endian::native == std::endian::little, "pixels are packed as little-endian words");

constexpr uint32_t kLanes = 0x00FF00FFu;
constexpr uint32_t kHalf = 0x00800080u;

[[nodiscard]] ZORVANE_ALWAYS_INLINE uint32_t Load(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
ZORVANE_ALWAYS_INLINE void Store(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

// A pixel with each channel in a 16-bit lane: R, B, G, A from the lowest lane up.
[[nodiscard]] ZORVANE_ALWAYS_INLINE uint64_t Widen(uint32_t p)
{
    const uint64_t x = p;
    return (x | (x << 24)) & 0x00FF00FF00FF00FFull;
}

// The bilinear mix of four texels (a b over c d) at fractions fx, fy in 0..255: one multiply
// per texel, all four channels at once.
[[nodiscard]] ZORVANE_ALWAYS_INLINE uint32_t Bilinear(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t fx,
                                                      uint32_t fy)
{
    const uint64_t x = fx, y = fy; // 64-bit before subtracting: 256 - x - y may go below zero
    const uint64_t w11 = (x * y + 128) >> 8, w10 = x - w11, w01 = y - w11, w00 = 256 + w11 - x - y;
    const uint64_t m =
        ((Widen(a) * w00 + Widen(b) * w10 + Widen(c) * w01 + Widen(d) * w11 + 0x0080008000800080ull) >> 8) &
        0x00FF00FF00FF00FFull;
    return static_cast<uint32_t>(m | (m >> 24));
}

// Every channel times s / 256, s in 0..256.
[[nodiscard]] ZORVANE_ALWAYS_INLINE uint32_t Scale(uint32_t p, uint32_t s)
{
    const uint32_t rb = (((p & kLanes) * s + kHalf) >> 8) & kLanes;
    const uint32_t ag = (((p >> 8) & kLanes) * s + kHalf) & ~kLanes;
    return rb | ag;
}

// Channel by channel times the premultiplied tint (each 0..256).
[[nodiscard]] ZORVANE_ALWAYS_INLINE uint32_t Modulate(uint32_t p, const uint32_t tint[4])
{
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) out |= ((((p >> (8 * c)) & 0xFFu) * tint[c] + 128) >> 8) << (8 * c);
    return out;
}

// Source over destination, both premultiplied; the destination scaled by (255 - alpha) / 255.
[[nodiscard]] ZORVANE_ALWAYS_INLINE uint32_t Over(uint32_t src, uint32_t dst)
{
    const uint32_t inv = 255 - (src >> 24);
    uint32_t rb = (dst & kLanes) * inv + kHalf;
    rb = ((rb + ((rb >> 8) & kLanes)) >> 8) & kLanes;
    uint32_t ag = ((dst >> 8) & kLanes) * inv + kHalf;
    ag = (ag + ((ag >> 8) & kLanes)) & ~kLanes;
    return src + (rb | ag);
}

// `count` copies of the packed pixel, sixteen bytes at a time.
inline void Fill(uint8_t* out, size_t count, uint32_t value)
{
    using Quad = uint32_t __attribute__((vector_size(16)));
    const Quad quad = Quad{} + value;
    size_t i = 0;
    for (; i + 4 <= count; i += 4) std::memcpy(out + i * 4, &quad, 16);
    for (; i < count; ++i) Store(out + i * 4, value);
}

// out[i] = a[i] + (b[i] - a[i]) * f / 256 byte by byte, f in 0..256, widened to 16 bits so
// a texel becomes one 64-bit word of four lanes (see LerpWide); sixteen bytes at a time.
ZORVANE_ALWAYS_INLINE void BlendToWide(const uint8_t* a, const uint8_t* b, uint16_t* out, size_t count, uint32_t f)
{
    using Bytes = uint8_t __attribute__((vector_size(16)));
    using Words = uint16_t __attribute__((vector_size(32)));
    const auto g = static_cast<uint16_t>(256 - f), h = static_cast<uint16_t>(f);
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        // A photo's rows are read once a frame, long after they left the cache: ask ahead.
        __builtin_prefetch(a + i + 512);
        __builtin_prefetch(b + i + 512);
        Bytes va, vb;
        std::memcpy(&va, a + i, 16);
        std::memcpy(&vb, b + i, 16);
        const Words mixed =
            (__builtin_convertvector(va, Words) * g + __builtin_convertvector(vb, Words) * h + 128) >> 8;
        std::memcpy(out + i, &mixed, 32);
    }
    for (; i < count; ++i) out[i] = static_cast<uint16_t>((a[i] * (256 - f) + b[i] * f + 128) >> 8);
}

// Interpolates two widened texels (channels in 16-bit lanes, R lowest), f in 0..256, and
// packs the result back to R | G << 8 | B << 16 | A << 24.
[[nodiscard]] ZORVANE_ALWAYS_INLINE uint32_t LerpWide(const uint16_t* a, const uint16_t* b, uint32_t f)
{
    uint64_t wa, wb;
    std::memcpy(&wa, a, 8);
    std::memcpy(&wb, b, 8);
    const uint64_t m = ((wa * (256 - f) + wb * f + 0x0080008000800080ull) >> 8) & 0x00FF00FF00FF00FFull;
    const uint64_t t = m | (m >> 8);
    return static_cast<uint32_t>((t & 0xFFFF) | ((t >> 16) & 0xFFFF0000));
}

} // namespace zorvane::platform::pixel
