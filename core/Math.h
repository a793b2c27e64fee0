// Glossary maths: vectors, rotations, colours, rays, layer masks, matrices.
// The world is left-handed, +y up, +z forward, +x right; angles are in degrees.
// Euler angles (x, y, z) turn z about z, then x about x, then y about y: q = qy * qx * qz.
#pragma once

#include <cmath>
#include <cstdint>

namespace hw {

namespace mathf {
inline constexpr float Deg2Rad = 0.017453292f;
inline constexpr float Rad2Deg = 57.29578f;
inline constexpr float Pi = 3.14159265358979f;

inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
inline int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// Wraps an angle in degrees into (-180, 180].
float deltaAngle(float current, float target);
// Wraps an angle in degrees into [0, 360).
float repeatAngle(float degrees);
}  // namespace mathf

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  Vector2 operator-() const { return {-x, -y}; }
  Vector2 operator*(float s) const { return {x * s, y * s}; }
  Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  bool operator==(const Vector2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  float sqrMagnitude() const { return x * x + y * y; }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }

  Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  // Exact component comparison; use approximatelyEqual() for the game's position equality.
  bool operator==(const Vector3&) const = default;

  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector3 normalized() const;
  bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

  static float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  // a + (b - a) * t with t clamped to 0..1.
  static Vector3 lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * mathf::clamp01(t); }
  static Vector3 lerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  // Steps at most maxDistance towards target, landing exactly on it when close enough.
  static Vector3 moveTowards(Vector3 current, Vector3 target, float maxDistance);
  // Unsigned angle in degrees; 0 when either vector is (nearly) zero.
  static float angle(Vector3 from, Vector3 to);
  static Vector3 project(Vector3 v, Vector3 onNormal);
  static Vector3 projectOnPlane(Vector3 v, Vector3 planeNormal);
  // The game's position equality: squared distance below 9.99999944e-11.
  static bool approximatelyEqual(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  bool operator==(const Vector4&) const = default;
};

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  // Turns `degrees` about `axis` (need not be unit length) by the left-handed rule.
  static Quaternion angleAxis(float degrees, Vector3 axis);
  // Builds q = qy * qx * qz from Euler angles in degrees.
  static Quaternion euler(float x, float y, float z);
  static Quaternion euler(Vector3 e) { return euler(e.x, e.y, e.z); }
  // Forward along `forward`, up in the plane of forward and `up`. Degenerate inputs give
  // a defined rotation, never invalid numbers.
  static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
  static Quaternion fromToRotation(Vector3 from, Vector3 to);
  static Quaternion inverse(Quaternion q) {
    float n = dot(q, q);
    if (n <= 0) return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
  }
  static float dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Angle in degrees between two rotations.
  static float angle(Quaternion a, Quaternion b);
  // Spherical and normalised linear interpolation; t is clamped to 0..1.
  static Quaternion slerp(Quaternion a, Quaternion b, float t);
  static Quaternion lerp(Quaternion a, Quaternion b, float t);
  static Quaternion rotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  // Unit-length copy; an all-zero or non-finite quaternion becomes the identity.
  static Quaternion normalize(Quaternion q);

  Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vector3 operator*(Vector3 v) const;
  bool operator==(const Quaternion&) const = default;
  // Euler angles in degrees, each in [0, 360), such that euler(eulerAngles()) == *this.
  Vector3 eulerAngles() const;
  bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w); }
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static Color lerp(Color a, Color b, float t);
  bool operator==(const Color&) const = default;
};

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Ray() = default;
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
  Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

// A set of the 32 layers. Layer n is bit n.
struct LayerMask {
  uint32_t value = 0xFFFFFFFFu;
  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t v) : value(v) {}
  static constexpr LayerMask all() { return LayerMask(0xFFFFFFFFu); }
  static constexpr LayerMask none() { return LayerMask(0u); }
  static constexpr LayerMask of(int layer) { return LayerMask(layer >= 0 && layer < 32 ? (1u << layer) : 0u); }
  constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0; }
  bool operator==(const LayerMask&) const = default;
};

// Column-major 4x4 matrix, m[column][row], acting on column vectors.
struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 translate(Vector3 t);
  static Matrix4x4 rotate(Quaternion q);
  static Matrix4x4 scale(Vector3 s);
  static Matrix4x4 trs(Vector3 t, Quaternion r, Vector3 s);
  // Left-handed perspective projection to clip space with depth in -1..1 (GL convention,
  // +z in view space is in front of the camera).
  static Matrix4x4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  static Matrix4x4 orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);

  float& at(int row, int col) { return m[col][row]; }
  float at(int row, int col) const { return m[col][row]; }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  Vector3 multiplyPoint(Vector3 p) const;     // with perspective divide
  Vector3 multiplyPoint3x4(Vector3 p) const;  // affine
  Vector3 multiplyVector(Vector3 v) const;    // no translation
  Matrix4x4 inverse() const;
  Matrix4x4 transposed() const;
  const float* data() const { return &m[0][0]; }
};

}  // namespace hw
