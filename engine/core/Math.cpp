/*
 * Implements the colour, vector, quaternion and scalar helpers declared for game code. The
 * rotation functions build on each other: AngleAxis converts degrees, Euler multiplies three of
 * its results, and EulerAngles reads the angles back from the matrix of that same product. The
 * angle helpers in Mathf likewise rest on Repeat and DeltaAngle. Nothing here keeps state between
 * calls; SmoothDamp carries its velocity in a variable the caller owns and must pass again each
 * step.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Writes out only after every pair has parsed, so a false return leaves the caller's colour as it
// was.
bool Color::FromHex(const std::string& hex, Color& out) {
    if (hex.size() != 7 && hex.size() != 9) return false;
    if (hex[0] != '#') return false;
    // Alpha keeps this 1 when the text has only six digits: "#ff8000" gives 1, 0.502, 0 and 1.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < hex.size(); i += 2, ++k) {
        char buf[3] = {hex[i], hex[i + 1], 0};
        char* end = nullptr;
        long v = std::strtol(buf, &end, 16);
        // Both characters must be consumed; "1g" stops after one and is refused.
        if (end != buf + 2) return false;
        c[k] = v / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

namespace Vec3 {
float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
float Magnitude(const Vector3& v) { return glm::length(v); }
Vector3 Normalized(const Vector3& v) {
    float m = glm::length(v);
    // Anything shorter than the threshold counts as zero, which avoids dividing by a vanishing
    // length.
    return m > 1e-5f ? v / m : Vector3(0);
}
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float dist = glm::length(d);
    // Returning target itself avoids overshoot and rounding drift. The zero test matters for a
    // negative maxDelta, where the division below would otherwise be by zero.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
}  // namespace Vec3

namespace Quat {
Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * Mathf::Deg2Rad, Vec3::Normalized(axis));
}

Quaternion Euler(float x, float y, float z) {
    // z first, then x, then y: q = qy * qx * qz
    return AngleAxis(y, {0, 1, 0}) * AngleAxis(x, {1, 0, 0}) * AngleAxis(z, {0, 0, 1});
}

Vector3 EulerAngles(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    // Rotation matrix R = Ry * Rx * Rz; read the angles back from its entries.
    glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: m[col][row]
    float r12 = m[2][1];  // row 1, col 2 = -sin(x)
    float sx = -r12;
    // Rounding can push the entry slightly past 1, and asin would then return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);  // r02, r22
        z = std::atan2(m[0][1], m[1][1]);  // r10, r11
    } else {
        // Within about 0.26 degrees of straight up or down, y and z turn about nearly the same
        // axis and cannot be told apart. z is set to 0 and y takes the whole turn: Euler(90, 30,
        // 10) reads back as about (90, 20, 0).
        x = sx > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        // A tiny negative angle lands at or just under 360 after the addition; this makes it 0.
        if (d >= 360.0f - 1e-4f) d = 0.0f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
    Vector3 f = Vec3::Normalized(forwardIn);
    if (glm::length(f) < 1e-6f) return Identity();
    Vector3 up = Vec3::Normalized(upIn);
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // forward parallel to up: pick any perpendicular right
        r = glm::cross(Vector3(0, 0, 1), f);
        // Reached when forward also lies along z, so the first substitute gives no direction
        // either.
        if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(1, 0, 0), f);
    }
    // The cross product of two unit vectors is shorter than 1 unless they are perpendicular, and
    // the matrix needs unit columns.
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, Mathf::Clamp01(t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    // The dot product is the cosine of half the angle: for a 90 degree turn it is 0.707, acos
    // gives 45 degrees, and doubling restores 90.
    return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The share of the arc allowed in this step: 90 degrees apart with a limit of 30 gives t =
    // 1/3.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}
}  // namespace Quat

namespace Mathf {
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// floor rounds downwards, so negatives wrap too: Repeat(-30, 360) is -30 + 360 = 330. The clamp
// catches rounding just outside the range.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// From 350 to 10, Repeat(-340) gives 20; from 10 to 350 it gives 340, which becomes -20. Exactly
// half a turn stays +180.
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
float LerpAngle(float a, float b, float t) {
    float d = DeltaAngle(a, b);
    // Not wrapped: halfway from 350 to 10 is 360, not 0.
    return a + d * Clamp01(t);
}
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // Aims at the equivalent of target nearest to current, so 350 towards 10 by 15 gives 365. Only
    // the early return yields target as it was passed.
    return MoveTowards(current, current + d, maxDelta);
}
// Follows a critically damped spring towards target, reading and updating velocity on each call.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates e^-x: smoothTime 0.5 and dt 0.02 give x = 0.08 and a factor of about 0.923.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Shortening the remaining distance is what enforces maxSpeed; target is then moved to match,
    // so originalTo keeps the real goal for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step has passed the goal; the result then snaps to it and velocity becomes 0.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = (output - originalTo) / std::max(dt, 1e-6f);
    }
    return output;
}
// Each axis is damped separately, so maxSpeed limits each component and not the length of the
// combined motion.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float maxSpeed, float dt) {
    Vector3 out;
    out.x = SmoothDamp(current.x, target.x, velocity.x, smoothTime, maxSpeed, dt);
    out.y = SmoothDamp(current.y, target.y, velocity.y, smoothTime, maxSpeed, dt);
    out.z = SmoothDamp(current.z, target.z, velocity.z, smoothTime, maxSpeed, dt);
    return out;
}
int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }  // default mode: to nearest even
float Round(float v) { return std::nearbyint(v); }
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, about 0.001 at 1000, but never drops below
    // 8e-6, so values near zero can still match.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}
}  // namespace Mathf

}  // namespace engine
