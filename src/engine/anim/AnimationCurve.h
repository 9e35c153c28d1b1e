#pragma once
/// A curve through keys (time, value, in and out tangents) evaluated with cubic
/// Hermite segments, clamped to its first and last keys outside their range.
/// Designers' speed curves, weapon motions and the like.
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    /// Slopes (value per unit of time) arriving at and leaving the key. An
    /// infinite tangent makes the segment a step (it holds the earlier value).
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys are sorted by time; keys with the same time keep the first one.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// An S curve from (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    /// From [[time, value, inTangent, outTangent], ...] or [{"time":..,"value":..,
    /// "inTangent":..,"outTangent":..}, ...]; anything else logs one line and
    /// gives an empty curve.
    static AnimationCurve FromJson(const nlohmann::json& keys, const char* what = "curve");

    /// Value at t (an empty curve gives 0).
    float Evaluate(float t) const;
    /// Adds a key (kept in time order); returns its index, -1 if a key has that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    const std::vector<Keyframe>& Keys() const { return _keys; }
    /// Number of keys.
    int Length() const { return int(_keys.size()); }
    bool Empty() const { return _keys.empty(); }

private:
    std::vector<Keyframe> _keys;
};

}  // namespace engine
