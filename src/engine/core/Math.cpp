/*
 * Implements the scalar spring, the vector and quaternion helpers and the matrix builder on top of
 * GLM. These are free functions without shared mutable state; what a spring needs between frames
 * lives in the velocity the caller passes back in. Vec3::Normalized turns vectors too short to
 * have a direction into exact zero, and the rotation builders test for that zero and return
 * Identity instead of dividing by it. Angles are degrees at the interface and radians inside.
 */
#include "engine/core/Math.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                        float maxSpeed) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates e^-x by a rational function that stays between 0 and 1 for x >= 0, so a long
    // frame damps the motion instead of blowing it up.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the gap limits the speed: with maxSpeed 10 and smoothTime 0.5 the spring sees at
    // most 5 units, and target is moved to match.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        // Output already equals the target here, so velocity becomes 0 and the next call starts
        // from rest.
        velocity = dt > 0.0f ? (output - originalTarget) / dt : 0.0f;
    }
    return output;
}

namespace Vec3 {
float Magnitude(const Vector3& v) { return std::sqrt(glm::dot(v, v)); }
float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
Vector3 Normalized(const Vector3& v) {
    const float m = Magnitude(v);
    return m > 1e-5f ? v / m : Vector3(0);
}
float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    const Vector3 d = target - current;
    const float m = Magnitude(d);
    // The zero test matters when maxDelta is negative: it keeps d / m from dividing by zero.
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
}
Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    const float m = Magnitude(v);
    return m > maxLength && m > 0.0f ? v * (maxLength / m) : v;
}
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) { return v - Project(v, normal); }
Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    // Dividing by the squared length lets onNormal have any length. A near-zero one projects to
    // zero, so ProjectOnPlane then returns v unchanged.
    const float s = glm::dot(onNormal, onNormal);
    return s < 1e-12f ? Vector3(0) : onNormal * (glm::dot(v, onNormal) / s);
}
float Angle(const Vector3& from, const Vector3& to) {
    const float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos would return NaN.
    return std::acos(Mathf::Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float a = Angle(from, to);
    // The cross product gives the turning direction: Forward to Right around Up is +90, the
    // reverse is -90.
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -a : a;
}
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float dt, float maxSpeed) {
    Vector3 out;
    // Each axis is its own spring, so maxSpeed limits the axes separately, not the length of the
    // motion.
    for (int i = 0; i < 3; ++i) out[i] = Mathf::SmoothDamp(current[i], target[i], velocity[i], smoothTime, dt, maxSpeed);
    return out;
}
bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace Vec3

namespace Quat {
Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = Vec3::Normalized(axis);
    if (Vec3::SqrMagnitude(n) == 0.0f) return Identity;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}
Quaternion Euler(float x, float y, float z) {
    // A quaternion product applies its right factor first, hence Z, X, Y. EulerAngles decomposes
    // this same order, so change both together.
    return AngleAxis(y, Vec3::Up) * AngleAxis(x, Vec3::Right) * AngleAxis(z, Vec3::Forward);
}
Quaternion Euler(const Vector3& d) { return Euler(d.x, d.y, d.z); }
Vector3 EulerAngles(const Quaternion& q) {
    // Decompose R = Ry * Rx * Rz. With m = rotation matrix, m[2][1] (row 1, column 2) = -sin(x).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    const float sx = -m[2][1];
    float x, y, z;
    // Beyond about 89.7 degrees of pitch, yaw and roll turn around nearly the same axis and can't
    // be told apart.
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(Mathf::Clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into yaw.
        x = sx > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
        // Only the combined turn survives here: Euler(90, 30, 10) reads back as (90, 20, 0), which
        // is the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float rad) { return Mathf::Repeat(rad * Mathf::Rad2Deg, 360.0f); };
    Vector3 r{wrap(x), wrap(y), wrap(z)};
    // Rounding can leave a tiny negative angle at almost 360 after wrapping; it is reported as 0.
    for (int i = 0; i < 3; ++i)
        if (r[i] >= 360.0f - 1e-4f) r[i] = 0.0f;
    return r;
}
Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = Vec3::Normalized(forward);
    if (Vec3::SqrMagnitude(f) == 0.0f) return Identity;
    Vector3 r = Vec3::Cross(up, f);
    // With up parallel to f the cross product vanishes, so another reference axis is taken: world
    // Up, or Forward when f itself is nearly vertical.
    if (Vec3::SqrMagnitude(r) < 1e-10f) r = Vec3::Cross(std::fabs(f.y) < 0.99f ? Vec3::Up : Vec3::Forward, f);
    r = Vec3::Normalized(r);
    const Vector3 u = Vec3::Cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}
Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = Vec3::Normalized(from), b = Vec3::Normalized(to);
    if (Vec3::SqrMagnitude(a) == 0.0f || Vec3::SqrMagnitude(b) == 0.0f) return Identity;
    return glm::normalize(Quaternion(a, b));
}
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation; flipping b when the dot product is negative blends along the
    // shorter arc.
    Quaternion bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - t) + bb * t);
}
float Angle(const Quaternion& a, const Quaternion& b) {
    const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    // The absolute dot product treats q and -q as equal. Angles under about 0.16 degrees count as
    // 0, which RotateTowards relies on to avoid dividing by zero.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The step is a fraction of the whole angle: 30 of 90 degrees gives t = 1/3, and the cap at 1
    // stops at the target.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}
Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }
}  // namespace Quat

// Scaling the rotation's columns equals multiplying by a scale matrix on the right, so scale acts
// in local space before rotation. The rotation should be unit length, as the cast doesn't
// normalise it.
Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}

}  // namespace engine
