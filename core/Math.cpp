/*
 * Carries out the longer vector, rotation, colour and matrix operations as functions of their
 * arguments, with no shared state. Rotations are built as half-angle quaternions, and
 * Quaternion::normalize turns unusable ones into the identity. Matrices take their rotation from a
 * quaternion by turning the three world axes. Near-zero lengths are tested before dividing, and
 * cosines are clamped before acos or asin, because rounding can push them just past 1 and give
 * NaN.
 */
#include "core/Math.h"

#include <algorithm>

namespace hw {

// Gives the shorter signed turn: from 350 to 10 the difference -340 wraps to 20, and from 10 to
// 350 it is 340, which becomes -20.
float mathf::deltaAngle(float current, float target) {
  float d = repeatAngle(target - current);
  return d > 180.0f ? d - 360.0f : d;
}

float mathf::repeatAngle(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative remainder such as -1e-6 rounds to exactly 360 when 360 is added, so it is
  // folded to 0 to keep the range half-open.
  return r >= 360.0f ? 0.0f : r;
}

Vector3 Vector3::normalized() const {
  float m = magnitude();
  // The zero result doubles as a signal: angleAxis and lookRotation test for it to spot a missing
  // direction.
  return m > 1e-5f ? *this / m : Vector3::zero();
}

Vector3 Vector3::moveTowards(Vector3 current, Vector3 target, float maxDistance) {
  Vector3 d = target - current;
  float sq = d.sqrMagnitude();
  // The sign test is needed because squaring would hide a negative maxDistance, which steps away
  // from the target. The zero test prevents a division by zero below.
  if (sq == 0 || (maxDistance >= 0 && sq <= maxDistance * maxDistance)) return target;
  return current + d / std::sqrt(sq) * maxDistance;
}

float Vector3::angle(Vector3 from, Vector3 to) {
  // Computed in double so that the 1e-15 threshold on the product of lengths means what it says.
  double denom = std::sqrt(double(from.sqrMagnitude()) * double(to.sqrMagnitude()));
  if (denom < 1e-15) return 0.0f;
  double c = std::clamp(double(dot(from, to)) / denom, -1.0, 1.0);
  return float(std::acos(c)) * mathf::Rad2Deg;
}

Vector3 Vector3::project(Vector3 v, Vector3 n) {
  float sq = n.sqrMagnitude();
  if (sq < 1e-12f) return zero();
  // Dividing by the squared length lets n have any length: v (1, 3, 0) on n (0, 2, 0) gives 6 / 4
  // * n = (0, 3, 0). For a near-zero n the result is zero, so projectOnPlane returns v unchanged.
  return n * (dot(v, n) / sq);
}

Vector3 Vector3::projectOnPlane(Vector3 v, Vector3 n) { return v - project(v, n); }

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
  Vector3 a = axis.normalized();
  if (a.sqrMagnitude() == 0) return identity();
  // Half the angle is stored because rotating a vector applies the quaternion twice, as q v q*. A
  // turn of 90 about up becomes roughly (0, 0.707, 0, 0.707).
  float half = degrees * mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(float x, float y, float z) {
  // The rightmost factor acts first. eulerAngles takes apart exactly this order, so the two must
  // change together.
  return angleAxis(y, Vector3::up()) * angleAxis(x, Vector3::right()) * angleAxis(z, Vector3::forward());
}

// Expects a unit quaternion and does not normalise; with another length the result is no longer a
// pure rotation.
Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = q v q*, expanded.
  float tx = 2 * (y * v.z - z * v.y), ty = 2 * (z * v.x - x * v.z), tz = 2 * (x * v.y - y * v.x);
  return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz), v.z + w * tz + (x * ty - y * tx)};
}

// Expects perpendicular unit vectors. Each branch first derives a component that is well away from
// zero, with s equal to four times it, so the divisions stay accurate. A half turn about up has
// diagonal -1, 1, -1: the trace fails, the third branch gets s = 4, and the result is (0, 1, 0,
// 0).
static Quaternion fromBasis(Vector3 right, Vector3 up, Vector3 fwd) {
  // Rotation matrix columns are the basis vectors; standard matrix-to-quaternion.
  float m00 = right.x, m01 = up.x, m02 = fwd.x;
  float m10 = right.y, m11 = up.y, m12 = fwd.y;
  float m20 = right.z, m21 = up.z, m22 = fwd.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Quaternion::normalize(q);
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  // An infinite component passes the length test in normalized and comes out as NaN, hence the
  // finite check.
  if (f.sqrMagnitude() == 0 || !f.isFinite()) return identity();
  Vector3 r = Vector3::cross(up, f);
  if (r.sqrMagnitude() < 1e-10f) {
    // Looking straight along `up`: any right-hand axis works; keep world right if possible.
    r = Vector3::cross(Vector3::forward(), f);
    // Reached when f also lies along the world z axis, to which world right is perpendicular.
    if (r.sqrMagnitude() < 1e-10f) r = Vector3::right();
  }
  r = r.normalized();
  Vector3 u = Vector3::cross(f, r);
  return fromBasis(r, u, f);
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  float d = Vector3::dot(a, b);
  // Turns below about 0.08 degrees count as none.
  if (d > 0.999999f) return identity();
  // For opposite vectors both the cross product and 1 + d vanish, so an axis perpendicular to a is
  // picked; the second choice serves an a lying along x.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), a);
    return angleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::cross(a, b);
  // The cross product has length sin and the last term is 1 + cos, whose ratio is the tangent of
  // half the angle, so normalising yields the half-angle form without trigonometry. A zero input
  // vector gives (0, 0, 0, 1), the identity.
  return normalize({c.x, c.y, c.z, 1 + d});
}

float Quaternion::angle(Quaternion a, Quaternion b) {
  // A quaternion and its negation are the same rotation, so the sign of the dot product is
  // dropped.
  float d = std::min(std::fabs(dot(normalize(a), normalize(b))), 1.0f);
  // Angles under about 0.16 degrees are reported as exactly 0, which makes rotateTowards finish on
  // its target.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * mathf::Rad2Deg;
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
  t = mathf::clamp01(t);
  a = normalize(a);
  b = normalize(b);
  float d = dot(a, b);
  // Negating b keeps its rotation but makes the blend take the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations the sine below approaches zero, so the plain blend replaces the
  // division.
  if (d > 0.9995f) return lerp(a, b, t);
  float theta = std::acos(std::min(d, 1.0f));
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::lerp(Quaternion a, Quaternion b, float t) {
  t = mathf::clamp01(t);
  if (dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::rotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float total = angle(from, to);
  if (total == 0) return normalize(to);
  // With 90 degrees to go and a step of 30, t is 1/3. A negative step is clamped to 0 by slerp and
  // stays at from.
  return slerp(from, to, std::min(1.0f, maxDegrees / total));
}

Quaternion Quaternion::normalize(Quaternion q) {
  if (!q.isFinite()) return identity();
  // Double precision keeps the squares of very large or very small floats from overflowing or
  // vanishing.
  double n = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
  if (n < 1e-12) return identity();
  return {float(q.x / n), float(q.y / n), float(q.z / n), float(q.w / n)};
}

Vector3 Quaternion::eulerAngles() const {
  // For R = Ry * Rx * Rz: m12 = -sin x, m02/m22 give y, m10/m11 give z.
  Quaternion q = normalize(*this);
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  float sx = mathf::clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx), ey, ez;
  // Near x = 90 or -90 the terms used here shrink towards zero together and no longer determine y
  // and z.
  if (std::fabs(sx) < 0.9999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: put the whole turn about the vertical into y.
    ey = std::atan2(-m20, m00);
    // At x = 90 the y and z turns share one axis, so y = 30, z = 10 comes back as y = 20, z = 0:
    // other angles, same rotation.
    ez = 0;
  }
  return {mathf::repeatAngle(ex * mathf::Rad2Deg), mathf::repeatAngle(ey * mathf::Rad2Deg),
          mathf::repeatAngle(ez * mathf::Rad2Deg)};
}

Color Color::lerp(Color a, Color b, float t) {
  t = mathf::clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Matrix4x4 Matrix4x4::translate(Vector3 t) {
  Matrix4x4 r;
  r.m[3][0] = t.x;
  r.m[3][1] = t.y;
  r.m[3][2] = t.z;
  return r;
}

Matrix4x4 Matrix4x4::rotate(Quaternion q) {
  // The vector product below needs unit length; an all-zero quaternion therefore gives the
  // identity matrix.
  q = Quaternion::normalize(q);
  Matrix4x4 r;
  Vector3 cx = q * Vector3::right(), cy = q * Vector3::up(), cz = q * Vector3::forward();
  r.m[0][0] = cx.x;
  r.m[0][1] = cx.y;
  r.m[0][2] = cx.z;
  r.m[1][0] = cy.x;
  r.m[1][1] = cy.y;
  r.m[1][2] = cy.z;
  r.m[2][0] = cz.x;
  r.m[2][1] = cz.y;
  r.m[2][2] = cz.z;
  return r;
}

Matrix4x4 Matrix4x4::scale(Vector3 s) {
  Matrix4x4 r;
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  return r;
}

// Scale acts first, then rotation, then translation. With scale 2, a turn of 90 about up and an
// offset of (0, 0, 5), the point (1, 0, 0) goes to (2, 0, 0), (0, 0, -2) and finally (0, 0, 3).
Matrix4x4 Matrix4x4::trs(Vector3 t, Quaternion q, Vector3 s) { return translate(t) * rotate(q) * scale(s); }

Matrix4x4 Matrix4x4::perspective(float fovY, float aspect, float n, float f) {
  Matrix4x4 r;
  float t = 1.0f / std::tan(fovY * mathf::Deg2Rad * 0.5f);
  r.m[0][0] = t / aspect;
  r.m[1][1] = t;
  r.m[2][2] = (f + n) / (f - n);
  // Copies view depth into w, so the later divide shrinks distant points. With n = 1 and f = 3 the
  // depth terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
  r.m[2][3] = 1;
  r.m[3][2] = -2 * f * n / (f - n);
  r.m[3][3] = 0;
  return r;
}

// Maps the box linearly to -1..1 and leaves w at 1. For l = 0 and rt = 4, x is scaled by 0.5 and
// shifted by -1. Opposite sides must differ, or the divisions fail.
Matrix4x4 Matrix4x4::orthographic(float l, float rt, float b, float t, float n, float f) {
  Matrix4x4 r;
  r.m[0][0] = 2 / (rt - l);
  r.m[1][1] = 2 / (t - b);
  r.m[2][2] = 2 / (f - n);
  r.m[3][0] = -(rt + l) / (rt - l);
  r.m[3][1] = -(t + b) / (t - b);
  r.m[3][2] = -(f + n) / (f - n);
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
      r.m[c][row] = s;
    }
  return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
          m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
          m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

Vector3 Matrix4x4::multiplyPoint(Vector3 p) const {
  Vector4 r = *this * Vector4(p.x, p.y, p.z, 1);
  // A point with w = 0 has no finite projection, so it is returned undivided.
  float w = r.w != 0 ? r.w : 1;
  return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4x4::multiplyPoint3x4(Vector3 p) const {
  // Ignores w, so it suits matrices whose bottom row is 0, 0, 0, 1, such as those from trs.
  Vector4 r = *this * Vector4(p.x, p.y, p.z, 1);
  return {r.x, r.y, r.z};
}

Vector3 Matrix4x4::multiplyVector(Vector3 v) const {
  Vector4 r = *this * Vector4(v.x, v.y, v.z, 0);
  return {r.x, r.y, r.z};
}

Matrix4x4 Matrix4x4::transposed() const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) r.m[c][row] = m[row][c];
  return r;
}

// Collects the cofactors already transposed, then divides by the determinant. For scale (2, 4, 1),
// inv[0] is 4 and the determinant 8, giving 0.5.
Matrix4x4 Matrix4x4::inverse() const {
  // Cofactor expansion on the flat column-major array.
  const float* a = data();
  float inv[16];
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
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  // A matrix that cannot be inverted, such as a scale with a zero axis, yields the identity.
  if (det == 0) return r;
  float id = 1.0f / det;
  float* o = &r.m[0][0];
  for (int i = 0; i < 16; ++i) o[i] = inv[i] * id;
  return r;
}

}  // namespace hw
