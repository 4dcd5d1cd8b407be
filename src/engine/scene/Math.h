/*
 * Small value types for points and colours, with the float helpers used on them. Operators return
 * new values except += and -=, which change the left side. Equality is exact, with no tolerance
 * for rounding, and both Lerp forms clamp t first, so they don't extrapolate.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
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
  constexpr bool operator==(const Vector2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  // Explicit, so a Vector2 doesn't turn into a Vector3 unnoticed; z becomes 0.
  constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector2 xy() const { return {x, y}; }
};

// Colour channels in 0..1.
struct Color {
  // The defaults make opaque white.
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  constexpr bool operator==(const Color&) const = default;
  // From 0xRRGGBB and an alpha in 0..1.
  static constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
    // Each channel is shifted down to the low byte, masked and scaled. 0xFF8000 gives r = 255 /
    // 255 = 1, g = 128 / 255, about 0.502, and b = 0. Bits above the low 24 are ignored.
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
  }
};

namespace Mathf {
// A NaN fails both comparisons and comes back unchanged.
inline constexpr float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
inline constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Interpolates with t clamped to [0, 1], in single precision.
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Clamps once for all three channels: from x = 10 to x = 20, t = 0.25 gives 12.5 and t = 3 gives
// 20.
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
  t = Clamp01(t);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
// Nearest integer, ties to even.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// Multiply degrees by this to get radians: 90 becomes about 1.5708.
inline constexpr float Deg2Rad = 0.017453292f;
inline constexpr float Rad2Deg = 57.2957763671875f;
}  // namespace Mathf

}  // namespace engine
