#pragma once
/// Tweens: a value driven from where it is to an end value over a duration,
/// through a getter and a setter, with an easing curve, a delay, loops,
/// callbacks, scaled or real time, and an owner object whose destruction kills
/// the tween. Tweens live in the current scene's TweenSystem and advance in the
/// Animate phase; code holds generational TweenHandles that read inactive once
/// the tween completed or was killed.
///
///   Tween::To<float>([&]{ return fill; }, [&](float v){ fill = v; }, 1.0f, 0.1f)
///       .SetDelay(0.1f).SetEase(Ease::Linear).SetLink(gameObject);
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Ease.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {

class GameObject;
class Transform;

enum class LoopType {
    /// Each loop starts again from the start value.
    Restart,
    /// Odd loops run back from the end to the start.
    Yoyo,
};

/// A tween's handle. Every call on a handle whose tween is gone does nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    /// The tween still runs (or waits out its delay).
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

    /// The easing curve (default OutQuad).
    TweenHandle& SetEase(Ease ease);
    /// A custom easing curve over progress 0..1.
    TweenHandle& SetEase(AnimationCurve curve);
    /// Seconds to wait before starting; the start value is read when it starts.
    TweenHandle& SetDelay(float seconds);
    /// Total passes (1 by default; -1 forever).
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// true: runs on real time, ignoring Time::timeScale.
    TweenHandle& SetUpdate(bool ignoreTimeScale);
    /// Kills the tween (without completing) when `owner` is destroyed.
    TweenHandle& SetLink(GameObject* owner);
    /// After every value change.
    TweenHandle& OnUpdate(std::function<void()> callback);
    /// Once, when the last loop ends (or on Kill(true)).
    TweenHandle& OnComplete(std::function<void()> callback);
    /// Stops the tween; with complete, first sets its final value and calls OnComplete.
    void Kill(bool complete = false);

    uint32_t Index() const { return _index; }
    uint32_t Generation() const { return _generation; }

private:
    friend class TweenSystem;
    TweenHandle(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

/// Linear blend used by tweens for each value type (quaternions slerp).
float TweenLerp(float a, float b, float t);
Vector2 TweenLerp(const Vector2& a, const Vector2& b, float t);
Vector3 TweenLerp(const Vector3& a, const Vector3& b, float t);
Color TweenLerp(const Color& a, const Color& b, float t);
Quaternion TweenLerp(const Quaternion& a, const Quaternion& b, float t);

class Tween {
public:
    /// Drives a value from getter() (read when the tween starts) to `end` over
    /// `duration` seconds (<= 0: jumps there on the next frame). T is float,
    /// Vector2, Vector3, Color or Quaternion. Without a current scene: logs and
    /// returns an inactive handle.
    /// T is deduced from `end`, so plain lambdas work: Tween::To(get, set, 1.0f, 0.3f).
    template <typename T>
    static TweenHandle To(std::type_identity_t<std::function<T()>> getter,
                          std::type_identity_t<std::function<void(const T&)>> setter, T end, float duration);

    // Transform helpers: linked to the transform's object.
    static TweenHandle DOMove(Transform* target, const Vector3& end, float duration);
    static TweenHandle DOLocalMove(Transform* target, const Vector3& end, float duration);
    static TweenHandle DOScale(Transform* target, const Vector3& end, float duration);
    static TweenHandle DOScale(Transform* target, float end, float duration);
    /// To world Euler degrees (applied Z, X, Y), along the shortest turn.
    static TweenHandle DORotate(Transform* target, const Vector3& endEuler, float duration);
    static TweenHandle DOLocalRotate(Transform* target, const Vector3& endEuler, float duration);
    // Value helpers through getters and setters (fill amounts, colours, alphas).
    static TweenHandle DOFloat(std::function<float()> getter, std::function<void(const float&)> setter, float end,
                               float duration) {
        return To<float>(std::move(getter), std::move(setter), end, duration);
    }
    static TweenHandle DOColor(std::function<Color()> getter, std::function<void(const Color&)> setter, Color end,
                               float duration) {
        return To<Color>(std::move(getter), std::move(setter), end, duration);
    }
    /// Only the alpha moves; the colour channels stay as they are each frame.
    static TweenHandle DOFade(std::function<Color()> getter, std::function<void(const Color&)> setter, float endAlpha,
                              float duration);

    /// Kills every tween linked to `owner`; returns how many.
    static int KillLinked(GameObject* owner, bool complete = false);
    /// Running tweens in the current scene.
    static int ActiveCount();

private:
    static TweenHandle Add(std::function<void()> begin, std::function<void(float)> apply, float duration);
};

/// Keeps and advances the tweens of a scene.
class TweenSystem final : public SceneSystem {
public:
    int Order() const override { return SystemOrder::Tweens; }
    void Animate(float dt, float unscaledDt) override;
    void OnObjectDestroying(GameObject& object) override;

    TweenHandle Add(std::function<void()> begin, std::function<void(float)> apply, float duration);
    int ActiveCount() const;
    int KillLinked(const GameObject* owner, bool complete);

private:
    friend class TweenHandle;
    struct Data {
        uint32_t generation = 1;
        bool alive = false;
        bool started = false;
        bool unscaled = false;
        bool linked = false;
        uint64_t bornTick = 0;
        float duration = 0.0f;
        float delay = 0.0f;
        float elapsed = 0.0f;
        int loops = 1;
        int completedLoops = 0;
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::OutQuad;
        std::optional<AnimationCurve> curve;
        Ref<GameObject> link;
        std::function<void()> begin;
        std::function<void(float)> apply;
        std::function<void()> onUpdate, onComplete;
    };
    Data* Find(uint32_t index, uint32_t generation);
    float Eased(const Data& d, float progress) const;
    void Finish(uint32_t index, bool complete);
    void Free(uint32_t index);

    std::vector<Data> _tweens;
    std::vector<uint32_t> _free;
    uint64_t _tick = 0;
};

template <typename T>
TweenHandle Tween::To(std::type_identity_t<std::function<T()>> getter,
                      std::type_identity_t<std::function<void(const T&)>> setter, T end, float duration) {
    if (!getter || !setter) return {};
    struct Values {
        std::function<T()> get;
        std::function<void(const T&)> set;
        T start{};
        T end{};
    };
    auto v = std::make_shared<Values>(Values{std::move(getter), std::move(setter), T{}, end});
    return Add([v] { v->start = v->get(); }, [v](float t) { v->set(TweenLerp(v->start, v->end, t)); }, duration);
}

}  // namespace engine
