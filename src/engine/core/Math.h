#pragma once
/// Vector, quaternion and scalar helpers with the game's conventions:
/// left-handed, Y up, +Z forward, +X right, metres; Euler angles in degrees,
/// applied Z, then X, then Y. Built on GLM's value types.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <glm/mat4x4.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

/// An RGBA colour, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    /// From 0..255 channels.
    static constexpr Color Bytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    bool operator==(const Color&) const = default;
    Vector4 ToVector() const { return {r, g, b, a}; }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
/// Lerp with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
/// Wraps t into [0, length).
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
/// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
/// Critically damped spring towards target, as used for smooth camera and value motion.
/// `velocity` carries state between calls; smoothTime in seconds; dt in seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = INFINITY);
inline bool IsFinite(float v) { return std::isfinite(v); }
}  // namespace Mathf

namespace Vec3 {
inline constexpr Vector3 Zero{0, 0, 0};
inline constexpr Vector3 One{1, 1, 1};
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Down{0, -1, 0};
inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Back{0, 0, -1};
inline constexpr Vector3 Right{1, 0, 0};
inline constexpr Vector3 Left{-1, 0, 0};
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
/// Unit vector, or zero for a vector too short to normalise.
Vector3 Normalized(const Vector3& v);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
Vector3 Project(const Vector3& v, const Vector3& onNormal);
/// Unsigned angle between two vectors in degrees.
float Angle(const Vector3& from, const Vector3& to);
/// Signed angle in degrees around `axis`.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float dt, float maxSpeed = INFINITY);
bool IsFinite(const Vector3& v);
}  // namespace Vec3

namespace Quat {
inline const Quaternion Identity{1, 0, 0, 0};
/// Rotation from Euler degrees, applied Z, then X, then Y.
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
/// Euler degrees (each in [0, 360)) of a rotation, inverse of Euler().
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
/// Rotation whose +Z looks along `forward` with +Y as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::Up);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
/// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion Inverse(const Quaternion& q);
Vector3 Rotate(const Quaternion& q, const Vector3& v);
}  // namespace Quat

/// Translation * rotation * scale.
Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

}  // namespace engine
