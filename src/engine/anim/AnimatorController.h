#pragma once
/// An animation controller: parameters, layers, states with their events and
/// behaviours, and transitions. Described in JSON and immutable once loaded;
/// animators share it (each weapon brings its own). Names are hashed once into
/// ids at load time (Animator::StringToHash) and looked up by id every frame.
///
/// JSON shape (every field but names optional):
///   { "parameters": [ {"name": "Speed", "type": "Float"|"Int"|"Bool"|"Trigger", "default": 0} ],
///     "layers": [ { "name": "Base", "weight": 1, "blending": "Override"|"Additive",
///                   "defaultState": "Idle",
///                   "states": [ { "name": "Idle", "duration": 1, "speed": 1, "loop": true,
///                                 "speedParameter": "Rate", "tag": "Calm",
///                                 "events": [ {"name": "OnStep", "time": 0.5,
///                                              "int": 1 | "float": 0.5 | "string": "x"} ],
///                                 "behaviours": [ "Name" | {"name": "Name", ...arguments} ] } ],
///                   "transitions": [ { "from": "Idle" | "Any", "to": "Run",
///                                      "conditions": [ {"parameter": "Speed", "mode": "Greater"|"Less"|
///                                                       "Equals"|"NotEquals"|"If"|"IfNot", "threshold": 0.1} ],
///                                      "hasExitTime": false, "exitTime": 1, "duration": 0.1,
///                                      "offset": 0, "canTransitionToSelf": false } ] } ] }
/// A trigger condition is written {"parameter": "Jump"} (mode If). Durations are seconds.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
enum class AnimatorLayerBlendingMode { Override, Additive };
/// How a condition compares its parameter: If / IfNot test a bool or trigger.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

struct AnimatorParameterDef {
    std::string name;
    int hash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

/// A named moment of a state. Argument fields not given stay at their defaults.
struct AnimationEventDef {
    std::string name;
    int hash = 0;
    /// Normalized time within one pass of the state, 0..1.
    float time = 0.0f;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

struct AnimatorBehaviourDef {
    std::string name;
    /// The whole object it was written as; null when written as a bare name.
    std::shared_ptr<const nlohmann::json> arguments;
};

struct AnimatorStateDef {
    std::string name;
    int hash = 0;
    int tagHash = 0;
    /// Seconds of one pass at speed 1 (> 0).
    float duration = 1.0f;
    float speed = 1.0f;
    bool loop = false;
    /// Float parameter multiplying the speed (-1: none).
    int speedParameter = -1;
    std::vector<AnimationEventDef> events;  // sorted by time
    std::vector<AnimatorBehaviourDef> behaviours;
};

struct AnimatorConditionDef {
    int parameter = 0;  // index into the parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransitionDef {
    /// Source state index, or -1 for Any State.
    int from = -1;
    int to = 0;
    std::vector<AnimatorConditionDef> conditions;
    bool hasExitTime = false;
    /// Normalized time of the source state at which the transition may start.
    float exitTime = 1.0f;
    /// Cross-fade seconds.
    float duration = 0.0f;
    /// Normalized time the destination starts at.
    float offset = 0.0f;
    /// An Any State transition may restart the state it leads to.
    bool canTransitionToSelf = false;
};

struct AnimatorLayerDef {
    std::string name;
    float weight = 1.0f;
    AnimatorLayerBlendingMode blending = AnimatorLayerBlendingMode::Override;
    int defaultState = 0;
    std::vector<AnimatorStateDef> states;
    /// Any State transitions first, then each state's in written order.
    std::vector<AnimatorTransitionDef> transitions;
    int FindState(int hash) const;
};

class AnimatorController {
public:
    /// Limits on a controller file.
    static constexpr size_t MaxBytes = 1u << 20;
    static constexpr int MaxDepth = 16;

    /// Parses a controller. Malformed input logs one line naming `name` and the
    /// field at fault, and returns an empty controller (never nullptr).
    static std::shared_ptr<const AnimatorController> FromJson(std::string_view text, std::string name);
    /// Reads and parses a file (a missing file also gives an empty controller).
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);

    const std::string& Name() const { return _name; }
    bool Empty() const { return _layers.empty(); }
    const std::vector<AnimatorParameterDef>& Parameters() const { return _parameters; }
    const std::vector<AnimatorLayerDef>& Layers() const { return _layers; }
    /// Index of the parameter with this name hash, or -1.
    int FindParameter(int hash) const;

private:
    std::string _name;
    std::vector<AnimatorParameterDef> _parameters;
    std::unordered_map<int, int> _parameterIndex;
    std::vector<AnimatorLayerDef> _layers;
    friend struct AnimatorControllerLoader;
};

}  // namespace engine
