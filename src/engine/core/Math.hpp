/*
 * Small value types and inline helpers for vectors, colours, rotations and interpolation, passed
 * by value and free of shared state. Angles enter and leave in degrees and are turned into radians
 * just for the trigonometric calls. The rotation code expects unit quaternions: AngleAxis builds
 * one from a usable axis, products combine them, and Normalized brings a result back to unit
 * length after blending or rounding.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace zorvane::engine {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDegToRad = kPi / 180.0f;

inline float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}
// Linear interpolation with the fraction clamped to [0, 1].
inline float Lerp(float a, float b, float t)
{
    return a + (b - a) * Clamp01(t);
}
// A fraction outside [0, 1] extrapolates: from 0 to 10 at 1.5 gives 15, where Lerp stops at 10.
inline float LerpUnclamped(float a, float b, float t)
{
    return a + (b - a) * t;
}

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
    [[nodiscard]] float SqrMagnitude() const { return x * x + y * y + z * z; }
    [[nodiscard]] float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    [[nodiscard]] Vec3 Normalized() const
    {
        const float m = Magnitude();
        // A vector of length 1e-5 or less has no usable direction and becomes the zero vector
        // instead of being divided by almost nothing.
        return m > 1e-5f ? Vec3{x / m, y / m, z / m} : Vec3{};
    }

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
};

inline Vec3 Lerp(Vec3 a, Vec3 b, float t)
{
    t = Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
inline Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // Maps 0 to 0 and 255 to 1, so 51 becomes 0.2. Values outside 0 to 255 are not clamped.
    static constexpr Color FromBytes(int r, int g, int b, int a)
    {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                static_cast<float>(a) / 255.0f};
    }
    friend bool operator==(Color a, Color b) = default;
};

inline Color Lerp(Color a, Color b, float t)
{
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Color LerpUnclamped(Color a, Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Rotation as a unit quaternion (x, y, z, w).
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quat Identity() { return {}; }
    static Quat AngleAxis(float degrees, Vec3 axis)
    {
        const Vec3 n = axis.Normalized();
        // A quaternion holds half the turn: 90 degrees about z gives a half angle of 45 and the
        // result (0, 0, 0.7071, 0.7071).
        const float half = degrees * kDegToRad * 0.5f;
        const float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }
    // Rotation about the z (forward) axis, the only axis a 2D scene turns about in practice.
    static Quat FromEulerZ(float degrees) { return AngleAxis(degrees, {0.0f, 0.0f, 1.0f}); }
    // Z-X-Y order: first about z, then x, then y.
    static Quat FromEuler(Vec3 degrees);
    [[nodiscard]] Vec3 ToEuler() const;

    [[nodiscard]] Quat Normalized() const
    {
        const float m = std::sqrt(x * x + y * y + z * z + w * w);
        // A quaternion with almost no length falls back to no rotation.
        return m > 1e-12f ? Quat{x / m, y / m, z / m, w / m} : Identity();
    }
    // The conjugate, which equals the inverse just for a unit quaternion; normalise first if the
    // length may have drifted.
    [[nodiscard]] Quat Inverse() const { return {-x, -y, -z, w}; }

    // The product a * b turns by b first and then by a, so the order of the factors matters.
    friend Quat operator*(Quat a, Quat b)
    {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Rotates v without building a matrix. For 90 degrees about z and v = (1, 0, 0), t is (0,
    // 1.4142, 0), t * w adds (0, 1, 0), the last cross product adds (-1, 0, 0), and the sum is (0,
    // 1, 0).
    friend Vec3 operator*(Quat q, Vec3 v)
    {
        const Vec3 u{q.x, q.y, q.z};
        const Vec3 t = Cross(u, v) * 2.0f;
        return v + t * q.w + Cross(u, t);
    }
    // Compares components, so q and -q differ here although they are the same rotation;
    // AngleBetween sees them as equal.
    friend bool operator==(Quat a, Quat b) = default;

    static Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
};

// Normalised linear interpolation, taking the shorter way round; t is clamped.
inline Quat Nlerp(Quat a, Quat b, float t)
{
    t = Clamp01(t);
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A negative dot means b lies on the far side. Its negation is the same rotation and nearer to
    // a, so that one is blended.
    const float s = dot < 0.0f ? -1.0f : 1.0f;
    // The blend cuts across the arc and comes out shorter than 1: halfway through a 90 degree turn
    // its length is about 0.92, hence the final normalising.
    return Quat{a.x + (b.x * s - a.x) * t, a.y + (b.y * s - a.y) * t, a.z + (b.z * s - a.z) * t,
                a.w + (b.w * s - a.w) * t}
        .Normalized();
}

// The dot product is the cosine of half the angle, and its absolute value keeps the result within
// 0 to 180 degrees. For no rotation against 90 degrees about z: 0.7071, then 45, then 90.
inline float AngleBetween(Quat a, Quat b)
{
    const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // Rounding can push the dot product just past 1, where acos would return NaN.
    return 2.0f * std::acos(std::min(dot, 1.0f)) / kDegToRad;
}

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    friend bool operator==(Rect a, Rect b) = default;
};

} // namespace zorvane::engine
