#pragma once

#include <cmath>

namespace zorvane::platform {

// A 2x3 matrix: x' = a * x + c * y + tx, y' = b * x + d * y + ty.
struct Affine {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static Affine Translation(float x, float y) { return {1.0f, 0.0f, 0.0f, 1.0f, x, y}; }
    static Affine Scaling(float sx, float sy) { return {sx, 0.0f, 0.0f, sy, 0.0f, 0.0f}; }
    // Counter-clockwise in a y-up space, clockwise on screen (y down).
    static Affine Rotation(float degrees)
    {
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float s = std::sin(r), k = std::cos(r);
        return {k, s, -s, k, 0.0f, 0.0f};
    }

    [[nodiscard]] float Determinant() const { return a * d - b * c; }
    // The identity when the matrix is singular; callers check Determinant first.
    [[nodiscard]] Affine Inverse() const
    {
        const double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
        if (det == 0.0) return {};
        const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {static_cast<float>(ia),
                static_cast<float>(ib),
                static_cast<float>(ic),
                static_cast<float>(id),
                static_cast<float>(-(ia * tx + ic * ty)),
                static_cast<float>(-(ib * tx + id * ty))};
    }
    void Apply(float x, float y, float& outX, float& outY) const
    {
        outX = a * x + c * y + tx;
        outY = b * x + d * y + ty;
    }

    // (m * n) applies n first, then m.
    friend Affine operator*(const Affine& m, const Affine& n)
    {
        return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,          m.a * n.c + m.c * n.d,
                m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
    }
};

} // namespace zorvane::platform
