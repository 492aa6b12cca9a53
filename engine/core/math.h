// Small value types shared by every module: vectors, quaternions, colours and 4x4 matrices.
// Units: positions in metres, angles in degrees at the API (Euler access) and radians inside.
// Conventions: right-handed, y up, z forward for objects (a camera looks along +z).
#pragma once

#include <algorithm>
#include <cmath>

namespace kr {

inline constexpr float kPi = 3.14159265358979323846f;
// Degrees times this gives radians: 90 * kDeg2Rad is about 1.5708.
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  // s must not be 0: the float division would give infinities or NaN. Normalized() tests the
  // length before it divides for this reason.
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // Compares each component exactly, with no tolerance, so two results that differ only by
  // rounding are unequal.
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  // Saves the square root when only a threshold matters; the limit must then be squared too.
  // Object::LookAt tests against 1e-12, which is a distance of 1e-6.
  constexpr float LengthSq() const { return x * x + y * y + z * z; }
  // A vector of length 1e-9 or less becomes zero, so the result is not guaranteed to have length
  // 1.
  Vec3 Normalized() const { float l = Length(); return l > 1e-9f ? *this / l : Vec3{}; }
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of arguments sets the sign: Cross(Right(), Up()) is (0, 0, 1), which is Forward(), and
// swapping them gives (0, 0, -1).
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Multiplies axis by axis: (1, 2, 3) with (2, 2, 0) gives (2, 4, 0).
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// t is not clamped: from 0 to 10, t = 1.5 gives 15. Pass t through Clamp01 first to stay between
// the ends.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// NaN fails both comparisons and comes back as NaN.
constexpr float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

// Linear RGBA, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  // Alpha takes part and nothing is clamped: the sum of two opaque colours has a = 2, outside the
  // 0..1 range.
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};
constexpr Color Lerp(Color a, Color b, float t) { return a + (b - a) * t; }

// Unit quaternion (x, y, z imaginary, w real).
struct Quat {
  // With w = 1 a default Quat is the identity, which Identity() relies on when it returns {}.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // q and -q describe the same orientation but compare unequal here.
  constexpr bool operator==(const Quat&) const = default;
  static constexpr Quat Identity() { return {}; }
  static Quat AngleAxis(float degrees, Vec3 axis);
  // Euler angles in degrees, applied z, then x, then y (yaw outermost), as a level designer thinks
  // of heading, pitch and roll.
  static Quat Euler(Vec3 degrees);
  Vec3 ToEuler() const;  // degrees, each in [0, 360)
  // This is the conjugate, which equals the inverse only at unit length. Normalise first if the
  // value may have drifted.
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const;
  Vec3 Rotate(Vec3 v) const;
  // The right-hand factor is applied first, which is why Object::Rotation puts each parent on the
  // left of its child.
  Quat operator*(const Quat& o) const;
  Vec3 operator*(Vec3 v) const { return Rotate(v); }
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  static Quat Slerp(Quat a, Quat b, float t);
};
float Angle(Quat a, Quat b);  // degrees between two orientations

// Column-major 4x4 matrix (OpenGL layout): m[col * 4 + row].
struct Mat4 {
  // The ones sit at indices 0, 5, 10 and 15, the diagonal, so a default Mat4 is the identity.
  // Translation is in m[12], m[13] and m[14], where Object::Position reads it.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 Identity() { return {}; }
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  static Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  static Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up);
  Mat4 operator*(const Mat4& o) const;
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 TransformVector(Vec3 v) const;
  Mat4 Inverse() const;  // general inverse; identity when singular
};

}  // namespace kr
