/*
 * Keeps keys in strictly rising time order and reads values between them by cubic interpolation.
 * The constructor, the ready-made shapes and the JSON reader all hand their keys to AddKey, which
 * alone upholds that order. Evaluate relies on it twice: for its binary search, and for dividing
 * by the gap between two neighbouring keys, which can then never be zero.
 */
#include "engine/anim/AnimationCurve.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // From (0, 1) to (2, 5) the slope is 2. With equal times the slope is 0 and AddKey drops the
    // second key, leaving a constant v0.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // A NaN time would break the ordering that the binary searches need.
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) return -1;
    auto it = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != _keys.end() && it->time == key.time) return -1;
    return int(_keys.insert(it, key) - _keys.begin());
}

float AnimationCurve::Evaluate(float t) const {
    if (_keys.empty()) return 0.0f;
    // Written as a negation so that a NaN t also ends here and gives the first value.
    if (!(t > _keys.front().time)) return _keys.front().value;
    if (t >= _keys.back().time) return _keys.back().value;
    // t now lies strictly inside the range, so both next and the key before it exist.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float dt = b.time - a.time;
    const float s = (t - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time while s runs from 0 to 1, hence the factor dt. EaseInOut from
    // (0, 0) to (1, 1) at t = 0.25 gives h01 = 0.15625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& keys, const char* what) {
    AnimationCurve curve;
    auto number = [](const nlohmann::json& v, float& out) {
        std::string why;
        return ReadFloat(v, -FLT_MAX, FLT_MAX, out, why);
    };
    if (!keys.is_array()) {
        Log::Errorf("AnimationCurve: {0} is not a list of keys", what);
        return {};
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto& k = keys[i];
        Keyframe key;
        bool ok = false;
        if (k.is_array() && k.size() >= 2 && k.size() <= 4) {
            ok = number(k[0], key.time) && number(k[1], key.value) && (k.size() < 3 || number(k[2], key.inTangent)) &&
                 (k.size() < 4 || number(k[3], key.outTangent));
        } else if (k.is_object() && k.contains("time") && k.contains("value")) {
            ok = number(k["time"], key.time) && number(k["value"], key.value) &&
                 (!k.contains("inTangent") || number(k["inTangent"], key.inTangent)) &&
                 (!k.contains("outTangent") || number(k["outTangent"], key.outTangent));
        }
        if (!ok) {
            Log::Errorf("AnimationCurve: {0}, key {1} is malformed", what, i);
            return {};
        }
        // A key that repeats an earlier time is dropped without a log line, unlike a malformed
        // one, which empties the whole curve.
        curve.AddKey(key);
    }
    return curve;
}

}  // namespace engine
