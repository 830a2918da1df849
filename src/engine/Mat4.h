#pragma once
// A 4x4 affine/3D transform, column-major (m[col * 4 + row]), acting on column vectors.
#include "engine/Geometry.h"

namespace lx {

class Mat4 {
public:
    float m[16];

    // Identity. Inline, as are the product and transformPoint: every node and every corner of
    // every frame goes through them.
    Mat4() : m{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f} {}

    static Mat4 translation(float x, float y, float z);
    static Mat4 scaling(float sx, float sy, float sz);
    static Mat4 rotationZ(float radians);  // counter-clockwise seen from the viewer (+z)
    static Mat4 rotationX(float radians);  // +y turns towards +z
    static Mat4 rotationY(float radians);  // +z turns towards +x

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int col = 0; col < 4; ++col) {
            for (int row = 0; row < 4; ++row) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                    sum += m[k * 4 + row] * o.m[col * 4 + k];
                r.m[col * 4 + row] = sum;
            }
        }
        return r;
    }
    Vec3 transformPoint(const Vec3& p) const {
        const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        if (w != 1.0f && w != 0.0f)
            return {x / w, y / w, z / w};
        return {x, y, z};
    }
    // z = 0, result's z dropped
    Vec2 transformPoint(const Vec2& p) const {
        const Vec3 r = transformPoint(Vec3(p.x, p.y, 0.0f));
        return {r.x, r.y};
    }
    // Inverse; identity when the matrix is singular (a node scaled to 0).
    Mat4 inverse() const;
    // True when the transform keeps z = 0 points in the plane (no x/y rotation).
    bool isFlat() const { return m[2] == 0.0f && m[6] == 0.0f && m[14] == 0.0f && m[8] == 0.0f && m[9] == 0.0f; }

    static const Mat4 IDENTITY;
};

}  // namespace lx
