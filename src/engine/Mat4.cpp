/*
 * Builds the basic transforms and the general inverse for column-major matrices. Each builder
 * starts from the identity that the default constructor gives and overwrites only the entries it
 * needs. The three rotations share one helper and differ only in the pair of axes they pass, whose
 * order sets the direction of the turn.
 */
#include "engine/Mat4.h"

#include <cmath>
#include <cstddef>

namespace lx {

const Mat4 Mat4::IDENTITY;

Mat4 Mat4::translation(float x, float y, float z) {
    // The offsets fill the last column, which is multiplied by the point's implied w of 1.
    Mat4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Mat4 Mat4::scaling(float sx, float sy, float sz) {
    Mat4 r;
    r.m[0] = sx;
    r.m[5] = sy;
    r.m[10] = sz;
    return r;
}

namespace {

// The identity but in the plane of axes i and j, turned by the angle from i towards j.
Mat4 turning(size_t i, size_t j, float radians) {
    Mat4 r;
    const float c = std::cos(radians), s = std::sin(radians);
    // With four floats to a column, i * 5 is the diagonal entry of axis i, and i * 4 + j is column
    // i, row j. For axes 0 and 1 at 90 degrees, m[1] = 1 and m[4] = -1, so (1, 0) goes to (0, 1).
    // Swapping i and j reverses the turn.
    r.m[i * 5] = r.m[j * 5] = c;
    r.m[i * 4 + j] = s;
    r.m[j * 4 + i] = -s;
    return r;
}

}  // namespace

Mat4 Mat4::rotationZ(float radians) {
    return turning(0, 1, radians);
}

Mat4 Mat4::rotationX(float radians) {
    return turning(1, 2, radians);
}

Mat4 Mat4::rotationY(float radians) {
    // The order is z then x, not x then z, so that a positive angle turns +z towards +x.
    return turning(2, 0, radians);
}

Mat4 Mat4::inverse() const {
    // Cofactor expansion of the general 4x4 inverse.
    const float* a = m;
    float inv[16];
    // inv is filled with the adjugate, already transposed, so dividing by the determinant is all
    // that remains. The signs alternate like a chessboard; a slip in one term shows up only for
    // matrices where that term is not zero.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // The first row of the adjugate times the first column of the matrix gives the determinant,
    // reusing cofactors already computed. For scaling(2, 4, 1) it is 2 * 4 = 8, and inv[0] = 4
    // becomes 0.5.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // The threshold is absolute, so very small scales count as singular too: 1e-7 on both x and y
    // gives about 1e-14 and returns the identity.
    if (std::fabs(det) < 1e-12f)
        return r;
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        r.m[i] = inv[i] * invDet;
    return r;
}

}  // namespace lx
