/*
 * Reads an animator controller from JSON text and returns it as a shared const object. Load reads
 * the file and hands its text to FromJson, which parses it and lets AnimatorControllerLoader fill
 * a fresh controller. Names become hashes and then indices, so parameters must be built before
 * layers, and a layer's states before its default state and transitions. Each reader is given the
 * path of the object it reads, so a thrown field error names the exact spot. A rejected field, a
 * parse failure or an unreadable file yields an empty controller that carries the name, not null.
 */
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace engine {

namespace {
/// Thrown inside the loader only; FromJson turns it into one log line.
using FieldError = JsonFieldError;

// Returns a pointer into `object`, valid while that JSON lives unchanged, or null when the key is
// absent. A key present with a JSON null still gives a non-null pointer, so it goes to the type
// check and not to the fallback.
const nlohmann::json* Member(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// An optional key that is absent comes back as an empty string, so callers that test empty() treat
// a missing key and "" alike.
std::string String(const nlohmann::json& object, const char* key, const std::string& where, bool required) {
    const nlohmann::json* v = Member(object, key);
    if (!v) {
        if (required) throw FieldError{where + "." + key, "missing"};
        return {};
    }
    return StringAt(*v, where + "." + key);
}

// The bounds of ±1e9 fit a 32-bit int, which is what lets callers cast the result to int without
// overflow.
float Number(const nlohmann::json& object, const char* key, float fallback, const std::string& where) {
    const nlohmann::json* v = Member(object, key);
    return v ? FloatAt(*v, where + "." + key, -1e9, 1e9) : fallback;
}

bool Bool(const nlohmann::json& object, const char* key, bool fallback, const std::string& where) {
    const nlohmann::json* v = Member(object, key);
    return v ? BoolAt(*v, where + "." + key) : fallback;
}

// Returns a reference, never a copy: either into the document, which must outlive its use, or to
// one static empty array, so callers loop zero times when the key is absent.
const nlohmann::json& Array(const nlohmann::json& object, const char* key, const std::string& where) {
    static const nlohmann::json empty = nlohmann::json::array();
    const nlohmann::json* v = Member(object, key);
    if (!v) return empty;
    if (!v->is_array()) throw FieldError{where + "." + key, "expected an array"};
    return *v;
}

// Builds the path of an array element: ".layers[0]", "states" and 2 give ".layers[0].states[2]".
// At the root `where` is empty, so paths start with a dot, which FromJson strips.
std::string At(const std::string& where, const char* key, size_t i) { return where + "." + key + "[" + std::to_string(i) + "]"; }
}  // namespace

// Linear search for the state's index, which transitions and the default state store. The loader
// also calls it while `states` is still growing, where it sees just the states added so far.
int AnimatorLayerDef::FindState(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash) return int(i);
    return -1;
}

int AnimatorController::FindParameter(int hash) const {
    auto it = _parameterIndex.find(hash);
    return it == _parameterIndex.end() ? -1 : it->second;
}

// Fills a controller from parsed JSON, throwing FieldError at the first bad field. The target may
// then be half filled, so the caller must discard it.
struct AnimatorControllerLoader {
    static std::shared_ptr<const AnimatorController> Empty(const std::string& name, const std::string& why);
    static void Build(AnimatorController& c, const nlohmann::json& root) {
        if (!root.is_object()) throw FieldError{"(root)", ""};
        // Parameters come first because speed parameters and conditions in the layers are looked
        // up among them.
        const auto& params = Array(root, "parameters", "");
        for (size_t i = 0; i < params.size(); ++i) {
            const std::string where = At("", "parameters", i);
            const auto& p = params[i];
            if (!p.is_object()) throw FieldError{where, ""};
            AnimatorParameterDef def;
            def.name = String(p, "name", where, true);
            def.hash = Animator::StringToHash(def.name);
            const std::string type = String(p, "type", where, false);
            if (type == "Float" || type.empty()) {
                def.type = AnimatorControllerParameterType::Float;
                def.defaultFloat = Number(p, "default", 0.0f, where);
            } else if (type == "Int") {
                def.type = AnimatorControllerParameterType::Int;
                // The cast drops any fraction toward zero: 2.9 becomes 2.
                def.defaultInt = int(Number(p, "default", 0.0f, where));
            } else if (type == "Bool") {
                def.type = AnimatorControllerParameterType::Bool;
                def.defaultBool = Bool(p, "default", false, where);
            } else if (type == "Trigger") {
                // A trigger's "default" key is not read.
                def.type = AnimatorControllerParameterType::Trigger;
            } else {
                throw FieldError{where + ".type", ""};
            }
            // Compares hashes, so a repeated name is rejected, and so would be two different names
            // that hash alike.
            if (c._parameterIndex.count(def.hash)) throw FieldError{where + ".name", ""};
            // The size before push_back is the index the new entry will get: 0 for the first
            // parameter.
            c._parameterIndex[def.hash] = int(c._parameters.size());
            c._parameters.push_back(std::move(def));
        }
        const auto& layers = Array(root, "layers", "");
        for (size_t li = 0; li < layers.size(); ++li) c._layers.push_back(Layer(c, layers[li], At("", "layers", li)));
    }

    static AnimatorLayerDef Layer(const AnimatorController& c, const nlohmann::json& l, const std::string& where) {
        if (!l.is_object()) throw FieldError{where, ""};
        AnimatorLayerDef layer;
        layer.name = String(l, "name", where, true);
        // Out-of-range weights are clamped, not rejected: 1.5 loads as 1.
        layer.weight = std::clamp(Number(l, "weight", 1.0f, where), 0.0f, 1.0f);
        const std::string blending = String(l, "blending", where, false);
        if (blending == "Additive") layer.blending = AnimatorLayerBlendingMode::Additive;
        else if (blending == "Override" || blending.empty()) layer.blending = AnimatorLayerBlendingMode::Override;
        else throw FieldError{where + ".blending", ""};

        const auto& states = Array(l, "states", where);
        for (size_t si = 0; si < states.size(); ++si) {
            const std::string sw = At(where, "states", si);
            const auto& s = states[si];
            if (!s.is_object()) throw FieldError{sw, ""};
            AnimatorStateDef state;
            state.name = String(s, "name", sw, true);
            state.hash = Animator::StringToHash(state.name);
            // The current state is not in the layer yet, so a hit means an earlier state has the
            // same hash.
            if (layer.FindState(state.hash) >= 0) throw FieldError{sw + ".name", ""};
            const std::string tag = String(s, "tag", sw, false);
            // Hash 0 stands for no tag.
            state.tagHash = tag.empty() ? 0 : Animator::StringToHash(tag);
            state.duration = Number(s, "duration", 1.0f, sw);
            // One pass must have a positive length, as normalized time counts passes. Written as a
            // negated comparison, the test would reject NaN too.
            if (!(state.duration > 0.0f)) throw FieldError{sw + ".duration", ""};
            state.speed = Number(s, "speed", 1.0f, sw);
            state.loop = Bool(s, "loop", false, sw);
            const std::string speedParam = String(s, "speedParameter", sw, false);
            if (!speedParam.empty()) {
                state.speedParameter = c.FindParameter(Animator::StringToHash(speedParam));
                // The sign test must stay first: it keeps -1 from being used as an index in the
                // type check.
                if (state.speedParameter < 0 ||
                    c._parameters[size_t(state.speedParameter)].type != AnimatorControllerParameterType::Float)
                    throw FieldError{sw + ".speedParameter", ""};
            }
            const auto& events = Array(s, "events", sw);
            for (size_t ei = 0; ei < events.size(); ++ei) {
                const std::string ew = At(sw, "events", ei);
                const auto& e = events[ei];
                if (!e.is_object()) throw FieldError{ew, ""};
                AnimationEventDef ev;
                ev.name = String(e, "name", ew, true);
                ev.hash = Animator::StringToHash(ev.name);
                ev.time = Number(e, "time", 0.0f, ew);
                // Both ends are allowed. Unlike a layer's weight, a time outside 0..1 rejects the
                // controller.
                if (ev.time < 0.0f || ev.time > 1.0f) throw FieldError{ew + ".time", ""};
                ev.intParameter = int(Number(e, "int", 0.0f, ew));
                ev.floatParameter = Number(e, "float", 0.0f, ew);
                ev.stringParameter = String(e, "string", ew, false);
                state.events.push_back(std::move(ev));
            }
            // Orders events by time, and stability keeps file order for equal times: a at 0.5, b
            // at 0.2, c at 0.5 become b, a, c.
            std::stable_sort(state.events.begin(), state.events.end(),
                             [](const AnimationEventDef& a, const AnimationEventDef& b) { return a.time < b.time; });
            const auto& behaviours = Array(s, "behaviours", sw);
            for (size_t bi = 0; bi < behaviours.size(); ++bi) {
                const std::string bw = At(sw, "behaviours", bi);
                const auto& b = behaviours[bi];
                AnimatorBehaviourDef def;
                // A behaviour is either a bare name, which leaves `arguments` unset, or an object.
                // The whole object, "name" included, is copied, so the arguments outlive the
                // parsed document.
                if (b.is_string()) {
                    def.name = b.get<std::string>();
                } else if (b.is_object()) {
                    def.name = String(b, "name", bw, true);
                    def.arguments = std::make_shared<const nlohmann::json>(b);
                } else {
                    throw FieldError{bw, ""};
                }
                state.behaviours.push_back(std::move(def));
            }
            layer.states.push_back(std::move(state));
        }
        const std::string defaultState = String(l, "defaultState", where, false);
        // Without the key, the layer keeps the initial value its definition gives `defaultState`.
        if (!defaultState.empty()) {
            layer.defaultState = layer.FindState(Animator::StringToHash(defaultState));
            if (layer.defaultState < 0) throw FieldError{where + ".defaultState", ""};
        }

        const auto& transitions = Array(l, "transitions", where);
        // Transitions from "Any" are gathered apart from those with a source state, so they can be
        // placed first below.
        std::vector<AnimatorTransitionDef> any, own;
        for (size_t ti = 0; ti < transitions.size(); ++ti) {
            const std::string tw = At(where, "transitions", ti);
            const auto& t = transitions[ti];
            if (!t.is_object()) throw FieldError{tw, ""};
            AnimatorTransitionDef tr;
            const std::string from = String(t, "from", tw, true);
            // -1 marks "Any", but FindState also returns -1 for an unknown name, so the next line
            // checks the text again to tell them apart.
            tr.from = from == "Any" ? -1 : layer.FindState(Animator::StringToHash(from));
            if (from != "Any" && tr.from < 0) throw FieldError{tw + ".from", ""};
            tr.to = layer.FindState(Animator::StringToHash(String(t, "to", tw, true)));
            if (tr.to < 0) throw FieldError{tw + ".to", ""};
            tr.hasExitTime = Bool(t, "hasExitTime", false, tw);
            // Negative values become 0, but there is no upper limit, so an exit time may lie
            // beyond the first pass, such as 2.5.
            tr.exitTime = std::max(0.0f, Number(t, "exitTime", 1.0f, tw));
            tr.duration = std::max(0.0f, Number(t, "duration", 0.0f, tw));
            tr.offset = std::clamp(Number(t, "offset", 0.0f, tw), 0.0f, 1.0f);
            tr.canTransitionToSelf = Bool(t, "canTransitionToSelf", false, tw);
            const auto& conditions = Array(t, "conditions", tw);
            for (size_t ci = 0; ci < conditions.size(); ++ci) {
                const std::string cw = At(tw, "conditions", ci);
                const auto& cd = conditions[ci];
                if (!cd.is_object()) throw FieldError{cw, ""};
                AnimatorConditionDef cond;
                cond.parameter = c.FindParameter(Animator::StringToHash(String(cd, "parameter", cw, true)));
                if (cond.parameter < 0) throw FieldError{cw + ".parameter", ""};
                const auto type = c._parameters[size_t(cond.parameter)].type;
                const std::string mode = String(cd, "mode", cw, false);
                static const std::pair<const char*, AnimatorConditionMode> modes[] = {
                    {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
                    {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
                    {"Equals", AnimatorConditionMode::Equals},   {"NotEquals", AnimatorConditionMode::NotEquals}};
                // An absent mode counts as known and keeps the condition's initial mode, which
                // must still suit the parameter's type below.
                bool known = mode.empty();
                for (const auto& [n, m] : modes)
                    if (mode == n) {
                        cond.mode = m;
                        known = true;
                    }
                if (!known) throw FieldError{cw + ".mode", ""};
                const bool boolish = type == AnimatorControllerParameterType::Bool ||
                                     type == AnimatorControllerParameterType::Trigger;
                const bool boolMode = cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
                const bool equality =
                    cond.mode == AnimatorConditionMode::Equals || cond.mode == AnimatorConditionMode::NotEquals;
                // Allowed pairs: Bool with If or IfNot, Trigger with If, Int with Greater, Less,
                // Equals or NotEquals, Float with Greater or Less. A Float with Equals passes the
                // first test but fails the second, since equality needs an Int.
                if (boolish != boolMode || (equality && type != AnimatorControllerParameterType::Int) ||
                    (type == AnimatorControllerParameterType::Trigger && cond.mode == AnimatorConditionMode::IfNot))
                    throw FieldError{cw + ".mode", ""};
                cond.threshold = Number(cd, "threshold", 0.0f, cw);
                tr.conditions.push_back(cond);
            }
            (tr.from < 0 ? any : own).push_back(std::move(tr));
        }
        // "Any" transitions go ahead of the rest, each group in file order: Idle→Run, Any→Hit,
        // Run→Idle, Any→Die are stored as Any→Hit, Any→Die, Idle→Run, Run→Idle.
        layer.transitions = std::move(any);
        layer.transitions.insert(layer.transitions.end(), own.begin(), own.end());
        return layer;
    }
};

// Logs the reason and returns a controller with a name but no parameters or layers, so callers get
// a usable pointer after a failure.
std::shared_ptr<const AnimatorController> AnimatorControllerLoader::Empty(const std::string& name, const std::string& why) {
    Log::Errorf("Animator: controller {0} ignored: {1}", name, why);
    auto empty = std::make_shared<AnimatorController>();
    empty->_name = name;
    return empty;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(std::string_view text, std::string name) {
    auto result = std::make_shared<AnimatorController>();
    // Copied, not moved, because `fail` captures `name` by reference and may need it later.
    result->_name = name;
    auto fail = [&](const std::string& why) { return AnimatorControllerLoader::Empty(name, why); };
    nlohmann::json root;
    std::string why;
    JsonLimits limits;
    limits.maxBytes = MaxBytes;
    limits.maxDepth = MaxDepth;
    if (!ParseJsonText(text, root, why, limits)) return fail(why);
    try {
        AnimatorControllerLoader::Build(*result, root);
    } catch (const FieldError& e) {
        // Yields messages such as "bad field parameters[0].name (missing)", or the bare path when
        // the error carries no reason.
        const std::string field = e.path.starts_with('.') ? e.path.substr(1) : e.path;
        return fail("bad field " + field + (e.what.empty() ? "" : " (" + e.what + ")"));
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }
    return result;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    std::string text, why;
    // The file read has the same byte cap as the parser. The path then serves as the controller's
    // name, so log lines point to the file.
    if (ReadFileCapped(path, MaxBytes, text, why) != FileReadStatus::Ok) return AnimatorControllerLoader::Empty(path, why);
    return FromJson(text, path);
}

}  // namespace engine
