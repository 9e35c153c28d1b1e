// The Animator: a controller's parameters, layers and states played over time.
// Index: Controller (binding) · Parameters · Layers · States (playing, blending)
// · Behaviours and events · Transitions · Frame (the system's advance).
#include "engine/anim/Animator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

using ParamType = AnimatorControllerParameterType;

int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char c : name) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, so a name
        // hashes alike on every platform.
        h ^= uint8_t(c);
        h *= 16777619u;
    }
    return int(h == 0 ? 1 : h);  // 0 means "no state"
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
    return shortNameHash != 0 && shortNameHash == Animator::StringToHash(name);
}
bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    return tagHash != 0 && tagHash == Animator::StringToHash(tag);
}

// ---- Controller -----------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    // Every loop that calls out to hooks or handlers compares this number afterwards. A change
    // tells it that the layers, parameters and behaviours it was walking have been replaced. Event
    // handlers in _handlers are not touched here and carry over to the new controller.
    ++_controllerSerial;
    _layers.clear();
    _params.clear();
    // A behaviour may swap the controller from its own hook: keep the old ones
    // alive until the next tick.
    for (auto& perState : _behaviours)
        for (auto& list : perState)
            for (auto& b : list) _retired.push_back(std::move(b));
    _behaviours.clear();
    // Warnings are given once per hash, so a new controller must start with an empty set to report
    // its own mistakes.
    _warned.clear();
    if (!_controller) return;
    // _params runs parallel to the controller's parameter list: index i means the same parameter
    // in both. Conditions and speed parameters index straight into it.
    for (const auto& p : _controller->Parameters()) {
        Param v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        _params.push_back(v);
    }
    for (const auto& layer : _controller->Layers()) {
        LayerRun run;
        // The first layer is always at full weight, whatever the controller says; SetLayerWeight
        // refuses to change it later.
        run.weight = _layers.empty() ? 1.0f : layer.weight;
        // The default state is only selected here. Its enter hooks wait for the first Tick or
        // StartFade, and a Play that comes earlier replaces it without them. A layer with no
        // states gets -1, which the rest of the class reads as "nothing playing".
        run.current.state = layer.states.empty() ? -1 : layer.defaultState;
        _layers.push_back(run);
        auto& perState = _behaviours.emplace_back(layer.states.size());
        for (size_t s = 0; s < layer.states.size(); ++s)
            for (const auto& def : layer.states[s].behaviours) {
                auto b = StateMachineBehaviour::Create(def.name);
                if (!b) {
                    Log::Errorf("Animator: controller {0}, state {1}: no behaviour named {2}", _controller->Name(),
                                layer.states[s].name, def.name);
                    // An unknown behaviour is logged and left out; the state still plays with its
                    // remaining ones.
                    continue;
                }
                static const nlohmann::json kNoArguments;
                // A behaviour defined without arguments is configured with a JSON null.
                b->Configure(def.arguments ? *def.arguments : kNoArguments);
                perState[s].push_back(std::move(b));
            }
    }
}

bool Animator::Valid(int layer) const { return layer >= 0 && size_t(layer) < _layers.size(); }

void Animator::Warn(int hash, const char* what, std::string_view name) const {
    // The set is keyed by hash alone, so a second, different complaint about the same hash is
    // silent too. This keeps a wrong name used every frame from flooding the log.
    if (!_warned.insert(hash).second) return;
    const std::string object = GetGameObject() ? GetGameObject()->Name() : std::string("?");
    if (name.empty()) Log::Errorf("Animator on {0}: {1} (id {2})", object, what, hash);
    else Log::Errorf("Animator on {0}: {1} \"{2}\"", object, what, std::string(name));
}

int Animator::Named(std::string_view name) const {
    const int hash = StringToHash(name);
    // Warns here, while the text is still known. The hash overload called next fails in FindParam
    // as well, but its warning, which could show only the number, is then suppressed. The hash is
    // returned even when nothing matches, so setters do nothing and getters give 0 or false.
    if (_controller && !HasParameter(hash)) Warn(hash, "no such parameter", name);
    return hash;
}

void Animator::SetFloat(std::string_view name, float value) { SetFloat(Named(name), value); }
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    SetFloat(Named(name), value, dampTime, deltaTime);
}
void Animator::SetInteger(std::string_view name, int value) { SetInteger(Named(name), value); }
void Animator::SetBool(std::string_view name, bool value) { SetBool(Named(name), value); }
void Animator::SetTrigger(std::string_view name) { SetTrigger(Named(name)); }
void Animator::ResetTrigger(std::string_view name) { ResetTrigger(Named(name)); }
float Animator::GetFloat(std::string_view name) const { return GetFloat(Named(name)); }
int Animator::GetInteger(std::string_view name) const { return GetInteger(Named(name)); }
bool Animator::GetBool(std::string_view name) const { return GetBool(Named(name)); }

// ---- Parameters -----------------------------------------------------------------------------

const Animator::Param* Animator::FindParam(int hash, ParamType type, bool alsoTrigger) const {
    const int index = _controller ? _controller->FindParameter(hash) : -1;
    if (index < 0) {
        Warn(hash, "no such parameter");
        return nullptr;
    }
    const ParamType actual = _controller->Parameters()[size_t(index)].type;
    // alsoTrigger lets SetBool and GetBool work on a trigger, since both kinds keep their value in
    // the same bool. The reverse is refused: SetTrigger on a Bool parameter only warns.
    if (actual != type && !(alsoTrigger && actual == ParamType::Trigger)) {
        Warn(hash, "parameter of another type");
        return nullptr;
    }
    return &_params[size_t(index)];
}
Animator::Param* Animator::FindParam(int hash, ParamType type, bool alsoTrigger) {
    // Shares the lookup with the const version. Casting const away is allowed because this
    // overload is only reached through a non-const Animator.
    return const_cast<Param*>(static_cast<const Animator*>(this)->FindParam(hash, type, alsoTrigger));
}

bool Animator::HasParameter(int hash) const { return _controller && _controller->FindParameter(hash) >= 0; }

void Animator::SetFloat(int hash, float value) {
    if (Param* p = FindParam(hash, ParamType::Float)) {
        p->f = value;
        // A direct set ends any damping in progress; otherwise the next damped call would start
        // with the speed left over from the old motion.
        p->velocity = 0.0f;
    }
}

void Animator::SetFloat(int hash, float value, float dampTime, float deltaTime) {
    Param* p = FindParam(hash, ParamType::Float);
    if (!p) return;
    if (dampTime <= 0.0f) {
        p->f = value;
        p->velocity = 0.0f;
        return;
    }
    // SmoothDamp keeps its speed in p->velocity between calls, so the caller repeats this call
    // each frame with the same target until the value settles. A negative deltaTime counts as 0.
    p->f = Mathf::SmoothDamp(p->f, value, p->velocity, dampTime, std::max(0.0f, deltaTime));
}

void Animator::SetInteger(int hash, int value) {
    if (Param* p = FindParam(hash, ParamType::Int)) p->i = value;
}
void Animator::SetBool(int hash, bool value) {
    if (Param* p = FindParam(hash, ParamType::Bool, true)) p->b = value;
}
void Animator::SetTrigger(int hash) {
    if (Param* p = FindParam(hash, ParamType::Trigger)) p->b = true;
}
void Animator::ResetTrigger(int hash) {
    if (Param* p = FindParam(hash, ParamType::Trigger)) p->b = false;
}
float Animator::GetFloat(int hash) const {
    const Param* p = FindParam(hash, ParamType::Float);
    return p ? p->f : 0.0f;
}
int Animator::GetInteger(int hash) const {
    const Param* p = FindParam(hash, ParamType::Int);
    return p ? p->i : 0;
}
bool Animator::GetBool(int hash) const {
    const Param* p = FindParam(hash, ParamType::Bool, true);
    return p && p->b;
}

// ---- Layers ---------------------------------------------------------------------------------

int Animator::LayerCount() const { return int(_layers.size()); }

int Animator::GetLayerIndex(std::string_view name) const {
    if (!_controller) return -1;
    const auto& layers = _controller->Layers();
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name) return int(i);
    return -1;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!Valid(layer) || layer == 0) return;
    // A weight that is not finite becomes 0, so even positive infinity switches the layer off,
    // while 3 is clamped to 1.
    _layers[size_t(layer)].weight = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
}

float Animator::GetLayerWeight(int layer) const { return Valid(layer) ? _layers[size_t(layer)].weight : 0.0f; }

// ---- States ---------------------------------------------------------------------------------

float Animator::StateSpeed(const AnimatorStateDef& state) const {
    // The parameter is read afresh on each call, so changing it alters the pace of a state already
    // playing. A state speed of 1.5 with the parameter at 2 gives 3.
    float s = state.speed;
    if (state.speedParameter >= 0) s *= _params[size_t(state.speedParameter)].f;
    return s;
}

AnimatorStateInfo Animator::Info(int layer, const Play_& play) const {
    AnimatorStateInfo info;
    if (!Valid(layer) || play.state < 0) return info;
    const AnimatorStateDef& s = _controller->Layers()[size_t(layer)].states[size_t(play.state)];
    info.shortNameHash = s.hash;
    info.tagHash = s.tagHash;
    // Time is counted in passes and not wrapped: 2.25 in a looping state means a quarter of the
    // way through its third pass.
    info.normalizedTime = play.time;
    // The duration at speed 1; the speed is reported separately and not divided in.
    info.length = s.duration;
    info.speed = StateSpeed(s);
    info.loop = s.loop;
    return info;
}

int Animator::DefaultStateHash(int layer) const {
    if (!Valid(layer)) return 0;
    const AnimatorLayerDef& def = _controller->Layers()[size_t(layer)];
    return def.states.empty() ? 0 : def.states[size_t(def.defaultState)].hash;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    return Valid(layer) ? Info(layer, _layers[size_t(layer)].current) : AnimatorStateInfo{};
}
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    return Valid(layer) ? Info(layer, _layers[size_t(layer)].next) : AnimatorStateInfo{};
}
bool Animator::IsInTransition(int layer) const { return Valid(layer) && _layers[size_t(layer)].next.state >= 0; }

float Animator::GetTransitionProgress(int layer) const {
    if (!IsInTransition(layer)) return 0.0f;
    const LayerRun& run = _layers[size_t(layer)];
    // 0.1 s into a fade of 0.4 s gives 0.25. A duration of 0 counts as finished, which also avoids
    // the division.
    return run.fadeDuration > 0.0f ? Mathf::Clamp01(run.fadeElapsed / run.fadeDuration) : 1.0f;
}

float Animator::GetStateWeight(int layer, int stateHash) const {
    if (!Valid(layer)) return 0.0f;
    const auto& layers = _controller->Layers();
    const LayerRun& run = _layers[size_t(layer)];
    const auto& states = layers[size_t(layer)].states;
    const float fade = GetTransitionProgress(layer);
    float local = 0.0f;
    // Both tests can match when a state fades into itself; the two shares then add up to 1.
    if (run.current.state >= 0 && states[size_t(run.current.state)].hash == stateHash)
        local += run.next.state >= 0 ? 1.0f - fade : 1.0f;
    if (run.next.state >= 0 && states[size_t(run.next.state)].hash == stateHash) local += fade;
    // Each Override layer above hides part of this one in proportion to its weight, unless it has
    // no states to show. Example: a fade at 0.25 in a layer of weight 1 below an Override layer of
    // weight 0.5 gives the outgoing state 0.75 * 0.5 = 0.375 and the incoming one 0.125.
    float weight = local * run.weight;
    for (size_t above = size_t(layer) + 1; above < _layers.size(); ++above)
        if (layers[above].blending == AnimatorLayerBlendingMode::Override && !layers[above].states.empty())
            weight *= 1.0f - _layers[above].weight;
    return weight;
}

int Animator::FindLayerWithState(int stateHash, int layer, const char* call) {
    if (!_controller || _layers.empty()) return -1;
    const auto& layers = _controller->Layers();
    if (layer >= 0) {
        // A layer given by number is the only one searched. A negative number means the first
        // layer, from the bottom up, that has the state.
        if (Valid(layer) && layers[size_t(layer)].FindState(stateHash) >= 0) return layer;
    } else {
        for (size_t i = 0; i < layers.size(); ++i)
            if (layers[i].FindState(stateHash) >= 0) return int(i);
    }
    // A null call makes this a silent probe. The overloads taking a name use it first so that they
    // can warn with the name instead of the number.
    if (call) Warn(stateHash, call);
    return -1;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const int hash = StringToHash(state);
    if (FindLayerWithState(hash, layer, nullptr) < 0) Warn(hash, "Play: no such state", state);
    Play(hash, layer, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    const int l = FindLayerWithState(stateHash, layer, "Play: no such state");
    if (l < 0) return;
    LayerRun& run = _layers[size_t(l)];
    const int state = _controller->Layers()[size_t(l)].FindState(stateHash);
    // Negative infinity asks for the state to be left running if it is already the only one
    // playing. In any other case, such as during a fade, it starts from 0, as do NaN and positive
    // infinity.
    const bool keep = std::isinf(normalizedTime) && normalizedTime < 0.0f;
    if (keep && run.current.state == state && run.next.state < 0) return;
    // Exit hooks may themselves call Play or CrossFade on this layer. Each such call raises the
    // serial, so a changed number after a hook means a newer request has taken over and this one
    // must stop, or it would overwrite the newer state.
    const uint32_t serial = ++run.serial;
    // Exit hooks run only for states whose enter hooks have run. During a fade both states have
    // been entered, so both are left, the incoming one first.
    if (run.entered) {
        if (run.next.state >= 0) Exit(l, run.next);
        if (run.serial != serial) return;
        Exit(l, run.current);
        if (run.serial != serial) return;
    }
    run.next = {};
    run.current = {state, keep || !std::isfinite(normalizedTime) ? 0.0f : normalizedTime};
    // Set before the enter hooks, so that a fade started from one of them does not enter this
    // state a second time.
    run.entered = true;
    Enter(l, run.current);
}

void Animator::CrossFade(std::string_view state, float fadeDuration, int layer, float normalizedTime) {
    const int hash = StringToHash(state);
    if (FindLayerWithState(hash, layer, nullptr) < 0) Warn(hash, "CrossFade: no such state", state);
    CrossFade(hash, fadeDuration, layer, normalizedTime);
}

void Animator::CrossFade(int stateHash, float fadeDuration, int layer, float normalizedTime) {
    // Negated so that NaN also takes the immediate path. The start time passed on is always
    // finite, so a CrossFade without duration restarts a state that is already playing, where Play
    // with negative infinity would leave it alone.
    if (!(fadeDuration > 0.0f)) {
        Play(stateHash, layer, std::isfinite(normalizedTime) ? normalizedTime : 0.0f);
        return;
    }
    const int l = FindLayerWithState(stateHash, layer, "CrossFade: no such state");
    if (l < 0) return;
    const int state = _controller->Layers()[size_t(l)].FindState(stateHash);
    StartFade(l, state, fadeDuration, std::isfinite(normalizedTime) ? normalizedTime : 0.0f);
}

void Animator::StartFade(int layer, int state, float duration, float time) {
    LayerRun& run = _layers[size_t(layer)];
    const uint32_t serial = ++run.serial;
    // A fade can be requested before the first Tick. The starting state is entered now, so that
    // its later exit has a matching enter.
    if (!run.entered) {
        run.entered = true;
        Enter(layer, run.current);
        if (run.serial != serial) return;
    }
    if (run.next.state >= 0) {
        // A fade already running snaps to its end before the new one starts.
        Exit(layer, run.current);
        if (run.serial != serial) return;
        // With A fading into B when a fade to C is asked for, A is left, B becomes the current
        // state at the time it had reached, and B then fades into C. B is not entered again: that
        // happened when its own fade began.
        run.current = run.next;
        run.next = {};
    }
    // Reached from transitions defined with no duration; CrossFade sends such requests to Play
    // instead.
    if (duration <= 0.0f) {
        Exit(layer, run.current);
        if (run.serial != serial) return;
        run.current = {state, time};
        Enter(layer, run.current);
        return;
    }
    // The old state stays current and keeps playing beside the new one. Tick removes it and calls
    // its exit hooks once the fade has run its full duration.
    run.next = {state, time};
    run.fadeDuration = duration;
    run.fadeElapsed = 0.0f;
    Enter(layer, run.next);
}

// ---- Behaviours and events -----------------------------------------------------------------

void Animator::Enter(int layer, const Play_& play) {
    if (play.state < 0) return;
    const uint32_t controllerSerial = _controllerSerial;
    // Taken once before the loop, so every behaviour gets the same picture of the state even if an
    // earlier one changes the animator.
    const AnimatorStateInfo info = Info(layer, play);
    auto& list = _behaviours[size_t(layer)][size_t(play.state)];
    // The serial is tested before list is touched, because a hook that swaps the controller
    // destroys that list. The behaviour whose hook is running survives in _retired. A hook that
    // only calls Play does not stop the round, and the remaining behaviours are still told.
    for (size_t i = 0; _controllerSerial == controllerSerial && i < list.size(); ++i) list[i]->OnStateEnter(*this, info, layer);
}

void Animator::Exit(int layer, const Play_& play) {
    if (play.state < 0) return;
    const uint32_t controllerSerial = _controllerSerial;
    const AnimatorStateInfo info = Info(layer, play);
    auto& list = _behaviours[size_t(layer)][size_t(play.state)];
    // The same guard as in Enter: after a controller swap the old state's remaining behaviours get
    // no exit call.
    for (size_t i = 0; _controllerSerial == controllerSerial && i < list.size(); ++i) list[i]->OnStateExit(*this, info, layer);
}

void Animator::UpdateBehaviours(int layer, const Play_& play) {
    if (play.state < 0) return;
    // OnStateUpdate may swap the controller too, so the serial is kept here for the loop to
    // compare.
    const uint32_t controllerSerial = _controllerSerial;
    const AnimatorStateInfo info = Info(layer, play);
    auto& list = _behaviours[size_t(layer)][size_t(play.state)];
    for (size_t i = 0; _controllerSerial == controllerSerial && i < list.size(); ++i)
        list[i]->OnStateUpdate(*this, info, layer);
}

EventToken Animator::OnEvent(std::string_view name, Component* owner, EventHandler handler) {
    // 0 is returned only for an empty handler, so a caller can read it as "not registered".
    if (!handler) return 0;
    const EventToken token = ++_nextToken;
    // Whether an owner was given is stored beside the reference, because later a destroyed owner
    // and no owner would both read as null. Dispatch drops the first kind and keeps the second.
    _handlers.push_back({token, StringToHash(name), owner != nullptr, Ref<Component>(owner), std::move(handler)});
    return token;
}

void Animator::RemoveEvent(EventToken token) {
    // An unknown token removes nothing. Removal during a dispatch takes effect from the next event
    // on, since the running one works on copies.
    std::erase_if(_handlers, [&](const Handler& h) { return h.token == token; });
}

void Animator::Dispatch(int layer, const AnimatorStateDef& state, const AnimationEventDef& def, const Play_& play) {
    AnimationEvent e;
    e.name = def.name;
    e.nameHash = def.hash;
    e.time = def.time;
    e.intParameter = def.intParameter;
    e.floatParameter = def.floatParameter;
    e.stringParameter = def.stringParameter;
    e.layer = layer;
    e.state = Info(layer, play);
    (void)state;
    std::erase_if(_handlers, [](const Handler& h) { return h.owned && !h.owner; });
    // Copies: a handler may add or remove handlers, or swap the controller.
    std::vector<EventHandler> calls;
    for (const Handler& h : _handlers)
        if (h.hash == def.hash) calls.push_back(h.callback);
    // def belongs to the controller, so the controller is held until the end even if a handler
    // replaces it.
    const auto keepAlive = _controller;
    for (auto& call : calls) call(e);
    // Components on the same object hear of the event after the registered handlers. They are
    // looked up only now, so one added by a handler is included.
    if (GameObject* object = GetGameObject())
        for (auto* receiver : object->GetComponents<IAnimationEventReceiver>()) receiver->OnAnimationEvent(e);
}

void Animator::FireEvents(int layer, const Play_& play, float from, float to) {
    const AnimatorStateDef& state = _controller->Layers()[size_t(layer)].states[size_t(play.state)];
    // Nothing fires when time stands still or runs backwards.
    if (state.events.empty() || !(to > from)) return;
    const uint32_t serial = _layers[size_t(layer)].serial;
    // Both serials are compared after each event: one notices a swapped controller, the other a
    // Play or fade begun on this layer by a handler. Either one cancels the events still due in
    // this step.
    const uint32_t controllerSerial = _controllerSerial;
    const auto keepAlive = _controller;
    // Each pass through the state (each loop of a looping one) fires each event once.
    const float firstPass = state.loop ? std::floor(from) : 0.0f;
    // Caps one step at 65 passes, so a huge time step cannot hold the frame up; events in passes
    // beyond that do not fire. A state that does not loop has only pass 0, even when its time runs
    // past 1.
    const float lastPass = state.loop ? std::min(std::floor(to), firstPass + 64.0f) : 0.0f;
    for (float pass = firstPass; pass <= lastPass; pass += 1.0f)
        for (const AnimationEventDef& def : state.events) {
            const float t = pass + def.time;
            // The start is included and the end left out, so an event exactly on the border
            // between two steps fires once, in the later one. Example: a looping state going from
            // 0.9 to 1.2 with an event at 0.1 skips t = 0.1 in pass 0 and fires t = 1.1 in pass 1.
            if (t < from || t >= to) continue;
            Dispatch(layer, state, def, play);
            // The controller is checked first because a new one may have fewer layers, and this
            // index might no longer exist.
            if (_controllerSerial != controllerSerial || _layers[size_t(layer)].serial != serial) return;
        }
}

void Animator::Advance(int layer, Play_& play, float dt) {
    if (play.state < 0) return;
    const AnimatorStateDef& state = _controller->Layers()[size_t(layer)].states[size_t(play.state)];
    const float from = play.time;
    // Turns seconds into passes: 0.1 s at speed 2 in a state of 0.5 s adds 0.4. The new time is
    // stored before events fire, so handlers that ask for the state see where it has got to, not
    // the event's own time.
    play.time += dt * StateSpeed(state) / state.duration;
    FireEvents(layer, play, from, play.time);
}

// ---- Transitions ---------------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorTransitionDef& t) const {
    // All conditions must hold, so a transition with none passes.
    for (const AnimatorConditionDef& c : t.conditions) {
        const Param& p = _params[size_t(c.parameter)];
        const ParamType type = _controller->Parameters()[size_t(c.parameter)].type;
        // Greater and Less compare as floats for both number types. Equals and NotEquals use the
        // integer and round the threshold, so 2.6 tests for 3.
        const float value = type == ParamType::Int ? float(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = p.b; break;
            case AnimatorConditionMode::IfNot: ok = !p.b; break;
            case AnimatorConditionMode::Greater: ok = value > c.threshold; break;
            case AnimatorConditionMode::Less: ok = value < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = p.i == int(std::lround(c.threshold)); break;
            case AnimatorConditionMode::NotEquals: ok = p.i != int(std::lround(c.threshold)); break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransitionDef& t, const AnimatorStateDef& from, float before,
                               float now) const {
    if (!t.hasExitTime) return true;
    // Without looping, or with an exit time of 1 or more, the exit stays open once reached.
    // Otherwise it opens only in the step that crosses it: for exit time 0.75, going from 1.7 to
    // 1.8 raises the floor from 0 to 1 and passes, while 1.8 to 1.9 stays at 1 and fails. If the
    // conditions fail in that step, the transition waits for the next pass.
    if (!from.loop || t.exitTime >= 1.0f) return now >= t.exitTime;
    // A looping state offers an exit time below 1 once in every pass.
    return std::floor(now - t.exitTime) > std::floor(before - t.exitTime);
}

void Animator::EvaluateTransitions(int layer, float before) {
    LayerRun& run = _layers[size_t(layer)];
    // No transition is considered during a fade. Only Play or CrossFade can interrupt one.
    if (run.current.state < 0 || run.next.state >= 0) return;
    const AnimatorLayerDef& def = _controller->Layers()[size_t(layer)];
    const AnimatorStateDef& current = def.states[size_t(run.current.state)];
    // List order is priority: the first transition that passes every test is taken.
    for (const AnimatorTransitionDef& t : def.transitions) {
        // A negative from means "from any state". Such a transition ignores exit times, and leads
        // back into the current state only if it allows that.
        if (t.from >= 0 && t.from != run.current.state) continue;
        if (t.from < 0 && t.to == run.current.state && !t.canTransitionToSelf) continue;
        if (t.from >= 0 && !ExitTimeReached(t, current, before, run.current.time)) continue;
        if (t.from >= 0 && !t.hasExitTime && t.conditions.empty()) continue;  // would fire every frame
        if (!ConditionsHold(t)) continue;
        // A transition uses up the triggers it tested.
        for (const AnimatorConditionDef& c : t.conditions)
            if (_controller->Parameters()[size_t(c.parameter)].type == ParamType::Trigger)
                _params[size_t(c.parameter)].b = false;
        // The triggers are cleared before this call because it runs hooks, and a hook may set a
        // trigger again for the next transition. Triggers tested by transitions that were not
        // taken stay set.
        StartFade(layer, t.to, t.duration, t.offset);
        // Leaving at once limits a layer to one transition per tick, and keeps the loop off def,
        // which may be gone if a hook swapped the controller.
        return;
    }
}

void Animator::Tick(float dt) {
    // Behaviours set aside by SetController can be destroyed now that the hooks which were running
    // then have returned.
    _retired.clear();
    if (!_controller || _layers.empty()) return;
    dt *= speed;
    // An unusable or negative step becomes 0 instead of ending the tick, so transitions are still
    // tested and update hooks still run while paused.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    const uint32_t controllerSerial = _controllerSerial;
    for (size_t i = 0; i < _layers.size() && _controllerSerial == controllerSerial; ++i) {
        const int layer = int(i);
        // This reference is good only while the controller stays the same. After every call that
        // can reach a hook or handler, _controllerSerial must therefore be checked before run is
        // read again.
        LayerRun& run = _layers[i];
        if (run.current.state < 0) continue;
        if (!run.entered) {
            run.entered = true;
            Enter(layer, run.current);
            if (_controllerSerial != controllerSerial) return;
        }
        const uint32_t serial = run.serial;
        const float before = run.current.time;
        Advance(layer, run.current, dt);
        if (_controllerSerial != controllerSerial) return;
        // An event handler started another state in this layer. The rest of the step was meant for
        // the old one, so the layer waits for the next tick.
        if (run.serial != serial) continue;
        if (run.next.state >= 0) {
            Advance(layer, run.next, dt);
            if (_controllerSerial != controllerSerial) return;
            if (run.serial != serial) continue;
            run.fadeElapsed += dt;
            // A fade of 0.25 s with steps of 0.1 s ends on the third tick, at 0.3.
            if (run.fadeElapsed >= run.fadeDuration) {
                ++run.serial;
                const Play_ leaving = run.current;
                // The incoming state takes over with the time it has reached and without new enter
                // hooks, which ran when the fade began. The switch comes before Exit, so an exit
                // hook asking for the current state already gets the new one.
                run.current = run.next;
                run.next = {};
                Exit(layer, leaving);
                if (_controllerSerial != controllerSerial) return;
            }
        } else {
            // Passes the time from before this step, which looping exit times need to see whether
            // they were crossed. A fade begun here first advances on the next tick.
            EvaluateTransitions(layer, before);
            if (_controllerSerial != controllerSerial) return;
        }
        UpdateBehaviours(layer, run.current);
        if (_controllerSerial != controllerSerial) return;
        // During a fade both states are updated, the outgoing one first. Without one, next is
        // empty and the call returns at once.
        UpdateBehaviours(layer, run.next);
    }
}

// ---- Frame ----------------------------------------------------------------------------------

void Animator::OnEnable() { GetScene().System<AnimatorSystem>().Register(this); }

void Animator::OnDestroy() {
    // Looks the system up without insisting on it, as there may be none in the scene. Registration
    // is undone only here; being disabled does not end it.
    if (auto* system = GetScene().FindSystem<AnimatorSystem>()) system->Unregister(this);
}

}  // namespace engine
