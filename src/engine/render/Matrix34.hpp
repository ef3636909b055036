#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "platform/raster/Affine.hpp"

namespace zorvane::engine {

// A 3D affine transform (3 rows of 4). Hierarchies compose in 3D so that a tilt about x or y
// anywhere up the chain foreshortens correctly once projected onto the screen's plane.
struct Matrix34 {
    float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    static Matrix34 FromTrs(Vec3 position, Quat rotation, Vec3 scale)
    {
        const Vec3 x = rotation * Vec3{scale.x, 0.0f, 0.0f};
        const Vec3 y = rotation * Vec3{0.0f, scale.y, 0.0f};
        const Vec3 z = rotation * Vec3{0.0f, 0.0f, scale.z};
        return {{{x.x, y.x, z.x, position.x}, {x.y, y.y, z.y, position.y}, {x.z, y.z, z.z, position.z}}};
    }
    static Matrix34 Local(const GameObject& object)
    {
        return FromTrs(object.LocalPosition(), object.LocalRotation(), object.LocalScale());
    }
    // The plane map x' = a x + c y + tx, y' = b x + d y + ty as a 3D transform (z kept).
    static Matrix34 FromAffine(const platform::Affine& t)
    {
        return {{{t.a, t.c, 0.0f, t.tx}, {t.b, t.d, 0.0f, t.ty}, {0.0f, 0.0f, 1.0f, 0.0f}}};
    }

    // Orthographic projection along z: what the transform does to the plane z = 0.
    [[nodiscard]] platform::Affine ToAffine() const { return {m[0][0], m[1][0], m[0][1], m[1][1], m[0][3], m[1][3]}; }

    // (p * q) applies q first.
    friend Matrix34 operator*(const Matrix34& p, const Matrix34& q)
    {
        Matrix34 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j)
                r.m[i][j] =
                    p.m[i][0] * q.m[0][j] + p.m[i][1] * q.m[1][j] + p.m[i][2] * q.m[2][j] + (j == 3 ? p.m[i][3] : 0.0f);
        return r;
    }
};

} // namespace zorvane::engine
