/*
 * Runs tweens stored in reusable slots of the current scene's TweenSystem. A factory function
 * wraps getter and setter into begin, which captures the start value, and apply, which writes the
 * value for an eased progress. Animate waits out the delay, calls begin once, then calls apply
 * each frame until Finish writes the final value and frees the slot. Handles reach a slot through
 * Find, which compares generations. User callbacks can add or kill tweens at almost any point, so
 * slots are looked up again and functions copied before they are called.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
TweenSystem* CurrentSystem() {
    Scene* scene = Scene::Current();
    return scene ? &scene->System<TweenSystem>() : nullptr;
}
// May return null, unlike CurrentSystem while a scene exists; handles and queries then do nothing.
TweenSystem* ExistingSystem() {
    Scene* scene = Scene::Current();
    return scene ? scene->FindSystem<TweenSystem>() : nullptr;
}
}  // namespace

float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
Vector2 TweenLerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
Vector3 TweenLerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Color TweenLerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Renormalized so that rounding in the slerp doesn't hand the setter a quaternion that is off unit
// length.
Quaternion TweenLerp(const Quaternion& a, const Quaternion& b, float t) { return glm::normalize(glm::slerp(a, b, t)); }

// ---- Handles ---------------------------------------------------------------------------------

#define TWEEN_DATA(d)                                                     \
    TweenSystem* system = ExistingSystem();                              \
    TweenSystem::Data* d = system ? system->Find(_index, _generation) : nullptr

bool TweenHandle::IsActive() const {
    TWEEN_DATA(d);
    return d != nullptr;
}
TweenHandle& TweenHandle::SetEase(Ease ease) {
    TWEEN_DATA(d);
    if (d) {
        d->ease = ease;
        // Eased prefers a custom curve over the enum, so a curve left here would hide the new
        // ease.
        d->curve.reset();
    }
    return *this;
}
TweenHandle& TweenHandle::SetEase(AnimationCurve curve) {
    TWEEN_DATA(d);
    if (d) d->curve = std::move(curve);
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    TWEEN_DATA(d);
    // Ignored once the tween has started; a negative or non-finite delay becomes 0.
    if (d && !d->started) d->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    TWEEN_DATA(d);
    if (d) {
        // Any negative count means forever, and 0 is raised to one pass.
        d->loops = loops < 0 ? -1 : std::max(1, loops);
        d->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool ignoreTimeScale) {
    TWEEN_DATA(d);
    if (d) d->unscaled = ignoreTimeScale;
    return *this;
}
TweenHandle& TweenHandle::SetLink(GameObject* owner) {
    TWEEN_DATA(d);
    if (d) {
        // Kept apart from the reference so Animate can tell a tween that never had an owner from
        // one whose owner is gone.
        d->linked = owner != nullptr;
        d->link = owner;
    }
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    TWEEN_DATA(d);
    if (d) d->onUpdate = std::move(callback);
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    TWEEN_DATA(d);
    if (d) d->onComplete = std::move(callback);
    return *this;
}
void TweenHandle::Kill(bool complete) {
    TWEEN_DATA(d);
    if (d) system->Finish(_index, complete);
}
#undef TWEEN_DATA

// ---- Factory functions ---------------------------------------------------------------------

TweenHandle Tween::Add(std::function<void()> begin, std::function<void(float)> apply, float duration) {
    TweenSystem* system = CurrentSystem();
    if (!system) {
        Log::Error("Tween: no scene to run in");
        return {};
    }
    return system->Add(std::move(begin), std::move(apply), duration);
}

TweenHandle Tween::DOMove(Transform* target, const Vector3& end, float duration) {
    if (!target) return {};
    // The lambdas hold a raw Transform pointer; the link below is what ends the tween when the
    // object goes, so the two belong together.
    return To<Vector3>([target] { return target->Position(); }, [target](const Vector3& v) { target->SetPosition(v); },
                       end, duration)
        .SetLink(target->GetGameObject());
}
TweenHandle Tween::DOLocalMove(Transform* target, const Vector3& end, float duration) {
    if (!target) return {};
    return To<Vector3>([target] { return target->LocalPosition(); },
                       [target](const Vector3& v) { target->SetLocalPosition(v); }, end, duration)
        .SetLink(target->GetGameObject());
}
TweenHandle Tween::DOScale(Transform* target, const Vector3& end, float duration) {
    if (!target) return {};
    return To<Vector3>([target] { return target->LocalScale(); },
                       [target](const Vector3& v) { target->SetLocalScale(v); }, end, duration)
        .SetLink(target->GetGameObject());
}
TweenHandle Tween::DOScale(Transform* target, float end, float duration) {
    return DOScale(target, Vector3(end), duration);
}
TweenHandle Tween::DORotate(Transform* target, const Vector3& endEuler, float duration) {
    if (!target) return {};
    return To<Quaternion>([target] { return target->Rotation(); },
                          [target](const Quaternion& q) { target->SetRotation(q); }, Quat::Euler(endEuler), duration)
        .SetLink(target->GetGameObject());
}
TweenHandle Tween::DOLocalRotate(Transform* target, const Vector3& endEuler, float duration) {
    if (!target) return {};
    return To<Quaternion>([target] { return target->LocalRotation(); },
                          [target](const Quaternion& q) { target->SetLocalRotation(q); }, Quat::Euler(endEuler),
                          duration)
        .SetLink(target->GetGameObject());
}
TweenHandle Tween::DOFade(std::function<Color()> getter, std::function<void(const Color&)> setter, float endAlpha,
                          float duration) {
    if (!getter || !setter) return {};
    std::function<float()> get = [getter] { return getter().a; };
    // Reads the colour again on each write, so changes made to red, green or blue during the fade
    // survive.
    std::function<void(const float&)> set = [getter, setter](const float& a) {
        Color c = getter();
        c.a = a;
        setter(c);
    };
    return To<float>(std::move(get), std::move(set), endAlpha, duration);
}

int Tween::KillLinked(GameObject* owner, bool complete) {
    TweenSystem* system = ExistingSystem();
    // A null owner is turned away here because it would match links whose object has already gone.
    return system && owner ? system->KillLinked(owner, complete) : 0;
}
int Tween::ActiveCount() {
    TweenSystem* system = ExistingSystem();
    return system ? system->ActiveCount() : 0;
}

// ---- System ---------------------------------------------------------------------------------

TweenSystem::Data* TweenSystem::Find(uint32_t index, uint32_t generation) {
    // Generation 0 belongs to default-made handles; slots start at 1, so such a handle finds
    // nothing.
    if (generation == 0 || index >= _tweens.size()) return nullptr;
    Data& d = _tweens[index];
    return d.alive && d.generation == generation ? &d : nullptr;
}

TweenHandle TweenSystem::Add(std::function<void()> begin, std::function<void(float)> apply, float duration) {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = uint32_t(_tweens.size());
        _tweens.emplace_back();
    }
    Data& d = _tweens[index];
    // Carried over the reset; starting again at 1 would let old handles to this slot match the new
    // tween.
    const uint32_t generation = d.generation;
    d = Data{};
    d.generation = generation;
    d.alive = true;
    // A tween added by a callback during tick 6 is skipped for the rest of that tick and first
    // advances in tick 7.
    d.bornTick = _tick;
    d.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    d.begin = std::move(begin);
    d.apply = std::move(apply);
    return TweenHandle(index, generation);
}

int TweenSystem::ActiveCount() const {
    return int(std::count_if(_tweens.begin(), _tweens.end(), [](const Data& d) { return d.alive; }));
}

float TweenSystem::Eased(const Data& d, float progress) const {
    return d.curve ? d.curve->Evaluate(progress) : Easing::Evaluate(d.ease, progress);
}

void TweenSystem::Free(uint32_t index) {
    Data& d = _tweens[index];
    if (!d.alive) return;
    d.alive = false;
    // Makes existing handles stale at once: a handle with generation 1 no longer matches a slot
    // now at 2.
    ++d.generation;
    // Let go of captured state now (it may hold references to dying objects).
    d.begin = nullptr;
    d.apply = nullptr;
    d.onUpdate = nullptr;
    d.onComplete = nullptr;
    _free.push_back(index);
}

// Ends a tween. Without complete it only frees the slot; with it, the final value is applied and
// the callbacks run after the slot is free, so they already see the handle as inactive.
void TweenSystem::Finish(uint32_t index, bool complete) {
    Data& d = _tweens[index];
    if (!d.alive) return;
    if (!complete) {
        Free(index);
        return;
    }
    // A tween completed during its delay hasn't read its start value yet, and the blend in apply
    // needs it.
    if (!d.started && d.begin) {
        auto begin = d.begin;
        begin();
    }
    Data& done = _tweens[index];  // begin() may have added tweens
    done.started = true;
    // The final value: a yoyo with an even number of passes ends where it began.
    const bool backAtStart = done.loopType == LoopType::Yoyo && done.loops > 0 && done.loops % 2 == 0;
    // Yoyo with 2 loops takes progress 0, with 3 loops progress 1; endless tweens also take 1.
    const float last = Eased(done, backAtStart ? 0.0f : 1.0f);
    // Copied out because Free clears the slot's functions.
    auto apply = done.apply;
    auto onUpdate = done.onUpdate;
    auto onComplete = done.onComplete;
    Free(index);  // first: the callbacks may add tweens and move the slots
    if (apply) apply(last);
    if (onUpdate) onUpdate();
    if (onComplete) onComplete();
}

int TweenSystem::KillLinked(const GameObject* owner, bool complete) {
    int killed = 0;
    for (uint32_t i = 0; i < _tweens.size(); ++i)
        if (_tweens[i].alive && _tweens[i].linked && _tweens[i].link.Get() == owner) {
            Finish(i, complete);
            ++killed;
        }
    return killed;
}

// Doesn't complete the tweens, so no setter writes to an object that is being destroyed.
void TweenSystem::OnObjectDestroying(GameObject& object) { KillLinked(&object, false); }

void TweenSystem::Animate(float dt, float unscaledDt) {
    ++_tick;
    // Index loop and fresh lookups: callbacks may add, kill or complete tweens.
    for (uint32_t i = 0; i < _tweens.size(); ++i) {
        Data* d = &_tweens[i];
        if (!d->alive || d->bornTick == _tick) continue;
        // The owner is gone, so the tween is dropped without calling its setter or callbacks.
        if (d->linked && !d->link) {
            Free(i);
            continue;
        }
        // Remembered so that later lookups notice if a callback killed this tween, even if the
        // slot has been reused.
        const uint32_t generation = d->generation;
        float step = d->unscaled ? unscaledDt : dt;
        // A negative or non-finite step counts as 0; the current value is still applied.
        if (!(step >= 0.0f) || !std::isfinite(step)) step = 0.0f;
        if (d->delay > 0.0f) {
            // Time beyond the delay goes to the tween: a delay of 0.1 and a step of 0.25 leave
            // -0.15, so it advances by 0.15.
            d->delay -= step;
            if (d->delay > 0.0f) continue;
            step = -d->delay;
            d->delay = 0.0f;
        }
        if (!d->started) {
            // Set before begin runs, so a Kill(true) from inside the getter doesn't call begin a
            // second time.
            d->started = true;
            auto begin = d->begin;
            if (begin) begin();
            // The getter may have added tweens, moving the slots, or killed this one.
            d = Find(i, generation);
            if (!d) continue;
        }
        d->elapsed += step;
        // A zero duration finishes right away whatever the loop count, which also keeps it out of
        // the division below.
        bool done = d->duration <= 0.0f;
        if (!done) {
            // A long frame may cover several passes; stop at a sane count.
            for (int guard = 0; d->elapsed >= d->duration && guard < 10000; ++guard) {
                // With duration 1, 3 loops and 2.5 elapsed, two passes are taken off and 0.5 of
                // the third remains; at 3.0 the third pass ends the tween.
                if (d->loops >= 0 && d->completedLoops + 1 >= d->loops) {
                    done = true;
                    break;
                }
                ++d->completedLoops;
                d->elapsed -= d->duration;
            }
        }
        if (done) {
            d->completedLoops = std::max(d->completedLoops, d->loops - 1);
            // Finish applies the exact end value, so time left over past the end has no effect.
            Finish(i, true);
            continue;
        }
        const float local = d->elapsed / d->duration;
        // Passes count from 0, so odd ones run back: a quarter into pass 1 is eased at 0.75.
        const bool backwards = d->loopType == LoopType::Yoyo && (d->completedLoops % 2) == 1;
        // Copied because the setter may kill this tween or add others, which would clear or move
        // the function while it runs.
        auto apply = d->apply;
        auto onUpdate = d->onUpdate;
        if (apply) apply(Eased(*d, backwards ? 1.0f - local : local));
        // Skipped when the setter has just killed the tween.
        if (onUpdate && Find(i, generation)) onUpdate();
    }
}

}  // namespace engine
