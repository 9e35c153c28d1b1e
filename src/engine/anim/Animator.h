#pragma once
/// The animator: runs an AnimatorController's state machine on a GameObject.
/// Game code sets parameters and plays states; the animator advances states,
/// takes transitions, blends cross-fades, fires animation events and calls
/// state behaviours. Its output (current / next state, normalized times, fade
/// and layer weights, parameters) is read by game code that writes procedural
/// poses. Advanced in the Animate phase of the frame by the AnimatorSystem.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

/// Where a layer's state stands.
struct AnimatorStateInfo {
    int shortNameHash = 0;
    int tagHash = 0;
    /// Passes through the state so far: the fraction is the place in the current
    /// pass, the whole part counts completed loops (a finished one-pass state reads >= 1).
    float normalizedTime = 0.0f;
    /// Seconds of one pass at speed 1.
    float length = 0.0f;
    /// The state's speed times its speed parameter.
    float speed = 1.0f;
    bool loop = false;
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
    /// A state is there (false for the next state outside a transition).
    bool Valid() const { return shortNameHash != 0; }
};

/// One animation event as delivered. Views point into the controller and are
/// valid during the call only.
struct AnimationEvent {
    std::string_view name;
    int nameHash = 0;
    /// The event's place in its state, 0..1.
    float time = 0.0f;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string_view stringParameter;
    int layer = 0;
    AnimatorStateInfo state;
};

/// Implemented by a component on the animator's object to receive every event.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

enum class AnimatorUpdateMode {
    /// Game time (timeScale applies).
    Normal,
    /// Real time (runs while the game is paused).
    UnscaledTime,
};

class Animator : public Component {
public:
    using EventHandler = std::function<void(const AnimationEvent&)>;

    /// Stable 32-bit id of a name (the same in every run and build).
    static int StringToHash(std::string_view name);

    /// Multiplies the speed of every state.
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // ---- Controller ------------------------------------------------------------------------------
    /// Takes a controller (null: none). Parameters return to their defaults and
    /// every layer to its default state at time 0; behaviours are made afresh.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }

    // ---- States ------------------------------------------------------------------------------------
    /// Jumps to a state. layer -1: the first layer that has it. normalizedTime
    /// -infinity: keep playing if it is already the state, else start at 0.
    /// An unknown state logs one line (once per name) and changes nothing.
    void Play(std::string_view state, int layer = -1, float normalizedTime = -INFINITY);
    void Play(int stateHash, int layer = -1, float normalizedTime = -INFINITY);
    /// Blends from the current state into `state` over fadeDuration seconds,
    /// starting it at normalizedTime. A fade already running snaps to its end first.
    void CrossFade(std::string_view state, float fadeDuration, int layer = -1, float normalizedTime = 0.0f);
    void CrossFade(int stateHash, float fadeDuration, int layer = -1, float normalizedTime = 0.0f);
    /// Name hash of a layer's default state (0 when there is none).
    int DefaultStateHash(int layer) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The state being faded in (invalid info outside a transition).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    /// How far a cross-fade has gone, 0..1 (0 outside a transition).
    float GetTransitionProgress(int layer) const;
    /// The share of the final pose a state of a layer has: its part of the
    /// layer's fade × the layer's weight × what override layers above leave over.
    float GetStateWeight(int layer, int stateHash) const;

    // ---- Layers --------------------------------------------------------------------------------------
    int LayerCount() const;
    /// Index of the layer with this name, or -1.
    int GetLayerIndex(std::string_view name) const;
    /// 0..1. The base layer (0) always weighs 1.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // ---- Parameters ------------------------------------------------------------------------------
    /// Unknown names or wrong types log one line (once per name) and are ignored.
    void SetFloat(std::string_view name, float value);
    void SetFloat(int hash, float value);
    /// Moves the float towards `value` as a critically damped follower with
    /// smoothing time dampTime seconds, over deltaTime seconds (one call per frame).
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetFloat(int hash, float value, float dampTime, float deltaTime);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int hash, int value);
    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);
    /// Sets a trigger; it stays set until a transition uses it or ResetTrigger.
    void SetTrigger(std::string_view name);
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int hash);
    float GetFloat(std::string_view name) const;
    float GetFloat(int hash) const;
    int GetInteger(std::string_view name) const;
    int GetInteger(int hash) const;
    /// Bools and triggers.
    bool GetBool(std::string_view name) const;
    bool GetBool(int hash) const;
    bool HasParameter(int hash) const;

    // ---- Events ----------------------------------------------------------------------------------------
    /// Calls `handler` for every event named `name`, once per pass through the
    /// state that carries it. With `owner`, the handler is dropped once the owner
    /// is destroyed. Components implementing IAnimationEventReceiver on this
    /// object receive every event as well.
    EventToken OnEvent(std::string_view name, Component* owner, EventHandler handler);
    EventToken OnEvent(std::string_view name, EventHandler handler) { return OnEvent(name, nullptr, std::move(handler)); }
    void RemoveEvent(EventToken token);

    /// Advances by dt seconds (already scaled by the frame; speed applies here).
    /// The AnimatorSystem calls it; tests may too.
    void Tick(float dt);

    void OnEnable() override;
    void OnDestroy() override;

private:
    struct Play_ {
        int state = -1;
        float time = 0.0f;
    };
    struct LayerRun {
        Play_ current, next;
        float fadeDuration = 0.0f;
        float fadeElapsed = 0.0f;
        float weight = 1.0f;
        bool entered = false;
        uint32_t serial = 0;  // bumps on every state change, so callbacks can notice
    };
    struct Param {
        float f = 0.0f;
        int i = 0;
        bool b = false;
        float velocity = 0.0f;  // damped SetFloat
    };
    struct Handler {
        EventToken token;
        int hash;
        bool owned;
        Ref<Component> owner;
        EventHandler callback;
    };
    using Behaviours = std::vector<std::unique_ptr<StateMachineBehaviour>>;

    int FindLayerWithState(int stateHash, int layer, const char* call);
    Param* FindParam(int hash, AnimatorControllerParameterType type, bool alsoTrigger = false);
    const Param* FindParam(int hash, AnimatorControllerParameterType type, bool alsoTrigger = false) const;
    void Warn(int hash, const char* what, std::string_view name = {}) const;
    /// Hash of a parameter name; an unknown one is reported by name.
    int Named(std::string_view name) const;
    AnimatorStateInfo Info(int layer, const Play_& play) const;
    float StateSpeed(const AnimatorStateDef& state) const;
    void Advance(int layer, Play_& play, float dt);
    void FireEvents(int layer, const Play_& play, float from, float to);
    void Dispatch(int layer, const AnimatorStateDef& state, const AnimationEventDef& def, const Play_& play);
    void Enter(int layer, const Play_& play);
    void Exit(int layer, const Play_& play);
    void UpdateBehaviours(int layer, const Play_& play);
    bool ConditionsHold(const AnimatorTransitionDef& t) const;
    bool ExitTimeReached(const AnimatorTransitionDef& t, const AnimatorStateDef& from, float before, float now) const;
    void EvaluateTransitions(int layer, float before);
    void StartFade(int layer, int state, float duration, float time);
    bool Valid(int layer) const;

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<LayerRun> _layers;
    std::vector<Param> _params;
    std::vector<std::vector<Behaviours>> _behaviours;  // [layer][state]
    std::vector<Handler> _handlers;
    std::vector<std::unique_ptr<StateMachineBehaviour>> _retired;
    EventToken _nextToken = 0;
    uint32_t _controllerSerial = 0;
    mutable std::unordered_set<int> _warned;
};

}  // namespace engine
