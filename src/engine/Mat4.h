#pragma once
// A 4x4 affine/3D transform, column-major (m[col * 4 + row]), acting on column vectors.
#include "engine/Geometry.h"

namespace lx {

class Mat4 {
public:
    float m[16];

    Mat4();  // identity

    static Mat4 translation(float x, float y, float z);
    static Mat4 scaling(float sx, float sy, float sz);
    static Mat4 rotationZ(float radians);  // counter-clockwise seen from the viewer (+z)
    static Mat4 rotationX(float radians);  // +y turns towards +z
    static Mat4 rotationY(float radians);  // +z turns towards +x

    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(const Vec3& p) const;
    Vec2 transformPoint(const Vec2& p) const;  // z = 0, result's z dropped
    // Inverse; identity when the matrix is singular (a node scaled to 0).
    Mat4 inverse() const;
    // True when the transform keeps z = 0 points in the plane (no x/y rotation).
    bool isFlat() const;

    static const Mat4 IDENTITY;
};

}  // namespace lx
