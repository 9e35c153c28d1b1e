#pragma once
// Small scene builders shared by the physics tests.
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace physics_test {
using namespace engine;

/// One fixed step per frame keeps the tests' arithmetic simple.
constexpr float kStep = 0.02f;

inline BoxCollider* Box(const std::string& name, const Vector3& pos, const Vector3& size, bool dynamic = false,
                        float mass = 1.0f) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform()->SetPosition(pos);
    if (dynamic) o->AddComponent<Rigidbody>()->SetMass(mass);
    auto* b = o->AddComponent<BoxCollider>();
    b->SetSize(size);
    return b;
}

/// A 40 m square floor whose top is at y = 0.
inline BoxCollider* Ground(float top = 0.0f) { return Box("ground", {0, top - 0.5f, 0}, {40, 1, 40}); }

inline SphereCollider* Sphere(const std::string& name, const Vector3& pos, float radius, bool trigger = false) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform()->SetPosition(pos);
    auto* s = o->AddComponent<SphereCollider>();
    s->SetRadius(radius);
    s->SetIsTrigger(trigger);
    return s;
}

/// Records physics messages as "Kind:other" strings.
struct Listener : Component {
    std::vector<std::string> log;
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider& c) override { log.push_back("TriggerEnter:" + c.Name()); }
    void OnTriggerExit(Collider& c) override { log.push_back("TriggerExit:" + c.Name()); }
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("CollisionEnter:" + c.collider->Name());
        collisions.push_back(c);
    }
    void OnCollisionExit(const Collision& c) override { log.push_back("CollisionExit:" + c.collider->Name()); }
    int Count(const std::string& entry) const {
        int n = 0;
        for (auto& e : log) n += e == entry;
        return n;
    }
};

/// A character controller standing with its feet at `feet`.
inline CharacterController* Controller(const Vector3& feet, float height = 2.0f, float radius = 0.5f) {
    GameObject* o = GameObject::Create("controller");
    o->GetTransform()->SetPosition(feet);
    auto* cc = o->AddComponent<CharacterController>();
    cc->SetHeight(height);
    cc->SetRadius(radius);
    cc->SetCenter({0, height * 0.5f, 0});
    return cc;
}

/// Walks the controller with a constant horizontal velocity plus gravity for `frames` frames.
inline void Walk(Harness& h, CharacterController& cc, const Vector3& velocity, int frames) {
    for (int i = 0; i < frames; ++i) {
        h.Step(kStep);
        Time::deltaTime = kStep;
        cc.Move(Vector3(velocity.x, -2.0f, velocity.z) * kStep);
    }
}

}  // namespace physics_test
