/*
 * Builds and combines 4x4 float transforms that act on column vectors. Elements lie column by
 * column, row r of column c at m[c * 4 + r], so a translation sits in m[12] to m[14]. Points go
 * through with w = 1 and directions with w = 0, which decides whether that last column counts.
 */
#include "engine/runtime/matrix.h"

#include <cmath>

namespace corvane {

Mat4 Mat4::trs(const Vec3& t, const Quat& r, const Vec3& s) {
  Mat4 out;
  // Each column is a scaled axis after rotation, so scale applies first, then rotation, then
  // translation. With no rotation, scale 2 and translation 5 on x take x = 1 to 7.
  Vec3 cx = r * Vec3{s.x, 0, 0}, cy = r * Vec3{0, s.y, 0}, cz = r * Vec3{0, 0, s.z};
  out.m[0] = cx.x;
  out.m[1] = cx.y;
  out.m[2] = cx.z;
  out.m[3] = 0;
  out.m[4] = cy.x;
  out.m[5] = cy.y;
  out.m[6] = cy.z;
  out.m[7] = 0;
  out.m[8] = cz.x;
  out.m[9] = cz.y;
  out.m[10] = cz.z;
  out.m[11] = 0;
  out.m[12] = t.x;
  out.m[13] = t.y;
  out.m[14] = t.z;
  out.m[15] = 1;
  return out;
}

Mat4 Mat4::perspective(float fov_y_deg, float aspect, float n, float f) {
  Mat4 out;
  // Cotangent of half the vertical angle: 90 degrees gives 1. Dividing by aspect narrows x for
  // wide views.
  float t = 1.0f / std::tan(fov_y_deg * kDeg2Rad * 0.5f);
  // Clears the whole matrix, so at(3, 3) stays 0 and w comes from z alone.
  for (float& v : out.m) v = 0;
  out.at(0, 0) = t / aspect;
  out.at(1, 1) = t;
  // After the divide by w, depth runs from -1 at n to 1 at f. With n = 1 and f = 3 the terms are 2
  // and -3: z = 1 gives -1 / 1, z = 3 gives 3 / 3.
  out.at(2, 2) = (f + n) / (f - n);
  out.at(2, 3) = -2.0f * f * n / (f - n);
  out.at(3, 2) = 1.0f;
  return out;
}

Mat4 Mat4::orthographic(float l, float r, float b, float t, float n, float f) {
  Mat4 out;
  // Each axis maps its range to -1..1: l = 0 and r = 4 give factor 0.5 and offset -1, so x = 4
  // lands on 1. The two bounds of a pair must differ, and elements not set here keep their default
  // Mat4 values.
  out.at(0, 0) = 2.0f / (r - l);
  out.at(1, 1) = 2.0f / (t - b);
  out.at(2, 2) = 2.0f / (f - n);
  out.at(0, 3) = -(r + l) / (r - l);
  out.at(1, 3) = -(t + b) / (t - b);
  out.at(2, 3) = -(f + n) / (f - n);
  return out;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  // Column at a time, rows side by side so the compiler can use vector lanes; each element still
  // sums its four products in the same order, so results stay bit-identical.
  Mat4 out;
  for (int c = 0; c < 4; ++c) {
    float s[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
      // Column c of the result is the columns of a weighted by column c of b, so a * b applies b
      // first, then a.
      const float bk = b.m[c * 4 + k];
      for (int r = 0; r < 4; ++r) s[r] += a.m[k * 4 + r] * bk;
    }
    for (int r = 0; r < 4; ++r) out.m[c * 4 + r] = s[r];
  }
  return out;
}

Vec4 Mat4::operator*(const Vec4& v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
          at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

Vec3 Mat4::transform_point(const Vec3& p) const {
  Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
  // A w of 0 has no finite point, so the coordinates are returned undivided.
  float w = r.w != 0 ? r.w : 1.0f;
  return {r.x / w, r.y / w, r.z / w};
}

Vec3 Mat4::transform_direction(const Vec3& d) const {
  // With w = 0 translation drops out, but scale remains, so a unit direction may come back with
  // another length.
  Vec4 r = *this * Vec4{d.x, d.y, d.z, 0};
  return {r.x, r.y, r.z};
}

Mat4 Mat4::inverse() const {
  const float* a = m;
  float inv[16];
  // Fills inv with the adjugate, the transposed cofactors, still to be divided by the determinant.
  // Signs and indices follow a strict pattern, so one altered term spoils the inverse.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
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
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Reuses four cofactors already computed. For a uniform scale of 2, inv[0] is 4 and det is 8,
  // giving 0.5.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 out;
  // A determinant this near zero counts as singular and returns a default Mat4, with no other sign
  // to the caller.
  if (std::fabs(det) < 1e-20f) return out;
  for (int i = 0; i < 16; ++i) out.m[i] = inv[i] / det;
  return out;
}

}  // namespace corvane
