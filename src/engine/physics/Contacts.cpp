// Turns Bullet's contact manifolds into trigger and collision messages:
// pairs are tracked by collider id from step to step, so each Enter is
// followed by exactly one Exit, also when a collider leaves the world early.
#include <algorithm>

#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics_detail {
namespace {

// Solid contacts count within this gap (metres); trigger overlaps must be real.
constexpr float kContactOffset = 0.01f;

// Stay and Enter may be skipped at delivery, while Exit is queued only for a pair whose Enter went
// out.
enum class Msg : uint8_t { Enter, Stay, Exit };

// Callbacks may add or remove components or destroy the object, so the loop goes by index and
// reads the size anew each round. After each callback the object is looked up by id, and `o` is
// not touched again once that lookup fails.
template <typename F>
void DeliverTo(GameObject* o, F&& f) {
    if (!o->ActiveInHierarchy() || o->IsDestroying()) return;
    const ObjectId id = o->Id();
    for (size_t i = 0; i < o->Components().size(); ++i) {
        Component* c = o->Components()[i].get();
        if (c == static_cast<Component*>(o->GetTransform())) continue;
        f(*c);
        if (!Object::Find(id)) return;
    }
}

/// The collider's object, and its rigid body's object when that is another one.
template <typename F>
void ForReceivers(Collider& self, F&& f) {
    GameObject* own = self.GetGameObject();
    Rigidbody* rb = self.AttachedRigidbody();
    // The body's id is taken before the first delivery because a callback there may destroy the
    // body; `rb` is used afterwards only if the id still resolves.
    const ObjectId rbId = rb ? rb->Id() : ObjectId{};
    DeliverTo(own, f);
    if (rb && Object::Find(rbId) && rb->GetGameObject() != own) DeliverTo(rb->GetGameObject(), f);
}

void SendTrigger(Collider& self, Collider& other, Msg m) {
    ForReceivers(self, [&](Component& c) {
        switch (m) {
            case Msg::Enter: c.OnTriggerEnter(other); break;
            case Msg::Stay: c.OnTriggerStay(other); break;
            case Msg::Exit: c.OnTriggerExit(other); break;
        }
    });
}

void SendCollision(Collider& self, const Collision& col, Msg m) {
    ForReceivers(self, [&](Component& c) {
        switch (m) {
            case Msg::Enter: c.OnCollisionEnter(col); break;
            case Msg::Stay: c.OnCollisionStay(col); break;
            case Msg::Exit: c.OnCollisionExit(col); break;
        }
    });
}

// A collider without a rigid body counts as standing still, so static geometry adds nothing to a
// relative velocity.
Vector3 BodyVelocity(const Collider& c, bool beforeStep) {
    Rigidbody* rb = c.AttachedRigidbody();
    if (!rb) return Vec3::Zero;
    return beforeStep ? WorldImpl::PreStepVelocity(*rb) : rb->Velocity();
}

// Builds the message as `self` receives it. For a body falling at (0, -5, 0) onto a static floor,
// the floor gets a relative velocity of (0, -5, 0) and the body gets (0, 5, 0). Points are stored
// as seen from the pair's first collider, so `flip` turns the normals for the second; the loop
// works on copies and leaves the stored points alone.
Collision Describe(Collider& self, Collider& other, const std::vector<ContactPoint>& points, bool flip,
                   bool beforeStep) {
    Collision col;
    col.collider = &other;
    col.rigidbody = other.AttachedRigidbody();
    col.gameObject = other.GetGameObject();
    col.transform = col.rigidbody ? col.rigidbody->GetTransform() : other.GetTransform();
    col.relativeVelocity = BodyVelocity(other, beforeStep) - BodyVelocity(self, beforeStep);
    col.contacts.reserve(points.size());
    for (ContactPoint p : points) {
        if (flip) p.normal = -p.normal;
        p.thisCollider = &self;
        p.otherCollider = &other;
        col.contacts.push_back(p);
    }
    return col;
}

void SendPair(Collider& a, Collider& b, bool trigger, Msg m, const std::vector<ContactPoint>& points) {
    const ObjectId bId = b.Id();
    if (trigger) {
        SendTrigger(a, b, m);
        if (Object::Find(bId)) SendTrigger(b, a, m);
        return;
    }
    // Enter uses the velocities from before the step, so receivers see the speed of the impact and
    // not what the step left of it. Stay and Exit use the current velocities.
    const bool before = m == Msg::Enter;
    SendCollision(a, Describe(a, b, points, false, before), m);
    if (Object::Find(bId) && Object::Find(a.Id())) SendCollision(b, Describe(b, a, points, true, before), m);
}

// Gives null both when the id no longer resolves and when the object is not a collider.
Collider* Live(ObjectId id) { return dynamic_cast<Collider*>(Object::Find(id)); }

}  // namespace

void WorldImpl::ProcessContacts() {
    struct Touch {
        Collider* a = nullptr;  // the earlier made of the two
        Collider* b = nullptr;
        bool trigger = false;
        std::vector<ContactPoint> points;  // seen from a: normals point toward a
    };
    std::map<uint64_t, Touch> now;
    const int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        BodyRecord* r0 = RecordOf(m->getBody0());
        BodyRecord* r1 = RecordOf(m->getBody1());
        if (!r0 || !r1) continue;
        const bool trigger = r0->kind == BodyKind::Trigger || r1->kind == BodyKind::Trigger;
        // Controllers report through OnControllerColliderHit, not collision messages.
        if (!trigger && (r0->kind == BodyKind::Controller || r1->kind == BodyKind::Controller)) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            Collider* c0 = Resolve(m->getBody0(), p.m_index0);
            Collider* c1 = Resolve(m->getBody1(), p.m_index1);
            if (!c0 || !c1 || c0 == c1 || Ignored(*c0, *c1)) continue;
            const bool swap = c0->CreationOrder() > c1->CreationOrder();
            Touch& t = now[PairKey(*c0, *c1)];
            if (!t.a) {
                t.a = swap ? c1 : c0;
                t.b = swap ? c0 : c1;
                t.trigger = trigger;
            }
            if (trigger) continue;
            ContactPoint cp;
            cp.point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
            cp.normal = FromBt(p.m_normalWorldOnB);  // points toward body 0
            if (swap) cp.normal = -cp.normal;
            cp.separation = p.getDistance();
            t.points.push_back(cp);
        }
    }

    struct Event {
        Msg msg;
        uint64_t key;
        ObjectId a, b;
        bool trigger;
        std::vector<ContactPoint> points;
        uint64_t orderA = 0, orderB = 0;  // creation order of a and b (0: gone)
    };
    std::vector<Event> events;
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        if (now.count(it->first)) {
            ++it;
            continue;
        }
        if (it->second.entered) events.push_back({Msg::Exit, it->first, it->second.a, it->second.b, it->second.trigger, {}});
        it = _pairs.erase(it);
    }
    for (auto& [key, t] : now) {
        auto found = _pairs.find(key);
        if (found != _pairs.end() && found->second.trigger != t.trigger) {
            // The pair changed kind (a collider became a trigger): close the old one first.
            if (found->second.entered)
                events.push_back({Msg::Exit, key, found->second.a, found->second.b, found->second.trigger, {}});
            _pairs.erase(found);
            found = _pairs.end();
        }
        if (found == _pairs.end()) {
            _pairs[key] = PairState{t.a->Id(), t.b->Id(), t.trigger, false};
            events.push_back({Msg::Enter, key, t.a->Id(), t.b->Id(), t.trigger, std::move(t.points)});
        } else {
            events.push_back({Msg::Stay, key, t.a->Id(), t.b->Id(), t.trigger, std::move(t.points)});
        }
    }
    // Exits first, then enters and stays, each by the creation order of the pair (so
    // the same match runs the same whatever ran before it: slot numbers are reused).
    for (Event& e : events) {
        if (Collider* a = Live(e.a)) e.orderA = a->CreationOrder();
        if (Collider* b = Live(e.b)) e.orderB = b->CreationOrder();
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        const bool xExit = x.msg == Msg::Exit, yExit = y.msg == Msg::Exit;
        if (xExit != yExit) return xExit;
        if (x.orderA != y.orderA) return x.orderA < y.orderA;
        return x.orderB < y.orderB;
    });
    for (Event& e : events) {
        Collider* a = Live(e.a);
        Collider* b = Live(e.b);
        if (!a || !b) continue;
        if (e.msg != Msg::Exit) {
            // A callback may have taken one of them out meanwhile (its exits went out then).
            auto it = _pairs.find(e.key);
            if (it == _pairs.end() || !a->InWorld() || !b->InWorld()) continue;
            if (e.msg == Msg::Enter) it->second.entered = true;
            else if (!it->second.entered) continue;
        }
        SendPair(*a, *b, e.trigger, e.msg, e.points);
    }
}

void WorldImpl::DeliverExits(const std::vector<PairState>& exits) {
    // By the pairs' creation order, as ProcessContacts sends them.
    struct Exit {
        PairState pair;
        uint64_t orderA, orderB;
    };
    std::vector<Exit> ordered;
    for (const PairState& p : exits) {
        Collider* a = Live(p.a);
        Collider* b = Live(p.b);
        if (a && b) ordered.push_back({p, a->CreationOrder(), b->CreationOrder()});
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const Exit& x, const Exit& y) {
        return x.orderA != y.orderA ? x.orderA < y.orderA : x.orderB < y.orderB;
    });
    for (const Exit& e : ordered) {
        Collider* a = Live(e.pair.a);
        Collider* b = Live(e.pair.b);
        if (a && b) SendPair(*a, *b, e.pair.trigger, Msg::Exit, {});
    }
}

}  // namespace engine::physics_detail
