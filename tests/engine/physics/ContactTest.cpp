/*
 * Runs small physics scenes and checks which trigger and collision messages reach the listeners,
 * in what order, and which pairs are filtered out. Each test makes its Harness before any object,
 * then places colliders, steps by kStep and compares what the listeners recorded. Moving a
 * transform or changing a filter tells nobody by itself; the tests see its effect after the steps
 * that follow. Pointers to colliders and listeners belong to the harness's scene and must not be
 * used once it has gone.
 */
#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "PhysicsFixtures.h"

using namespace engine;
using namespace physics_test;

namespace {
/// A trigger volume with a listener, and a kinematic ball with a listener that can be moved through it.
struct TriggerScene {
    SphereCollider* zone;
    Listener* zoneLog;
    SphereCollider* ball;
    Listener* ballLog;
    // The two start apart: with radii 2 and 0.5 and centres 10 m apart there is a 7.5 m gap, so a
    // test decides itself when the overlap begins.
    TriggerScene() {
        zone = Sphere("zone", {0, 0, 0}, 2.0f, true);
        zoneLog = zone->GetGameObject()->AddComponent<Listener>();
        ball = Sphere("ball", {10, 0, 0}, 0.5f);
        // The trigger pair needs a body on one side. Being kinematic, the ball does not fall and
        // stays where a test puts it.
        ball->GetGameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
        ballLog = ball->GetGameObject()->AddComponent<Listener>();
    }
};
}  // namespace

// At x = 0.5 the centres are far closer than the 2.5 m sum of the radii. The ball then stays
// inside for five steps, and comparing the whole log shows that no step after the first repeats
// the enter.
TEST(PhysicsContacts, TriggerEnterAndExitOnceEach) {
    Harness h;
    TriggerScene s;
    h.Step(kStep);
    EXPECT_TRUE(s.zoneLog->log.empty());
    s.ball->GetTransform()->SetPosition({0.5f, 0, 0});
    h.StepFrames(5, kStep);
    EXPECT_EQ(s.zoneLog->log, (std::vector<std::string>{"TriggerEnter:ball"}));
    EXPECT_EQ(s.ballLog->log, (std::vector<std::string>{"TriggerEnter:zone"})) << "both sides hear it";
    s.ball->GetTransform()->SetPosition({10, 0, 0});
    h.StepFrames(5, kStep);
    EXPECT_EQ(s.zoneLog->log, (std::vector<std::string>{"TriggerEnter:ball", "TriggerExit:ball"}));
    EXPECT_EQ(s.ballLog->Count("TriggerExit:zone"), 1);
}

// Messages go out in the order the colliders were made, not by registry slot: a
// collider made later into a slot freed earlier still hears its turn second.
TEST(PhysicsContacts, PairsAreToldInCreationOrder) {
    Harness h;
    SphereCollider* zone = Sphere("zone", {0, 0, 0}, 2.0f, true);
    auto* log = zone->GetGameObject()->AddComponent<Listener>();
    auto ball = [](const char* name) {
        SphereCollider* c = Sphere(name, {10, 0, 0}, 0.5f);
        c->GetGameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
        return c;
    };
    SphereCollider* filler = ball("filler");
    SphereCollider* first = ball("first");
    // DestroyImmediate frees the slot at once, so that the next collider can take it. Destroy
    // would wait until late in the frame.
    h.GetScene().DestroyImmediate(filler->GetGameObject());
    SphereCollider* second = ball("second");  // takes the filler's lower slot
    // These two checks guard the setup: the second ball must have the lower id but the later
    // creation order. If both orders agreed, the test could not tell which one the messages
    // follow.
    ASSERT_LT(second->InstanceId(), first->InstanceId());
    ASSERT_LT(first->CreationOrder(), second->CreationOrder());
    // Both balls move before the same step, so their enters fall together and the order in the log
    // comes from the sorting, not from time. The same goes for the exits below.
    first->GetTransform()->SetPosition({0.5f, 0, 0});
    second->GetTransform()->SetPosition({-0.5f, 0, 0});
    h.StepFrames(3, kStep);
    first->GetTransform()->SetPosition({10, 0, 0});
    second->GetTransform()->SetPosition({-10, 0, 0});
    h.StepFrames(3, kStep);
    EXPECT_EQ(log->log, (std::vector<std::string>{"TriggerEnter:first", "TriggerEnter:second", "TriggerExit:first",
                                                  "TriggerExit:second"}));
}

TEST(PhysicsContacts, TriggerExitWhenTheOtherSideLeavesEarly) {
    enum class How { Deactivate, Destroy, DisableCollider, DisableTrigger };
    for (How how : {How::Deactivate, How::Destroy, How::DisableCollider, How::DisableTrigger}) {
        // A new world for each case starts the message counts from zero.
        Harness h;
        TriggerScene s;
        s.ball->GetTransform()->SetPosition({0, 0, 0});
        h.StepFrames(3, kStep);
        ASSERT_EQ(s.zoneLog->Count("TriggerEnter:ball"), 1);
        switch (how) {
            case How::Deactivate: s.ball->GetGameObject()->SetActive(false); break;
            // The object goes away during the next frame, yet the zone must still get an exit that
            // names the ball.
            case How::Destroy: Destroy(s.ball->GetGameObject()); break;
            case How::DisableCollider: s.ball->SetEnabled(false); break;
            // Here the zone's own collider goes, and the listener beside it must still hear the
            // exit.
            case How::DisableTrigger: s.zone->SetEnabled(false); break;
        }
        h.StepFrames(3, kStep);
        // Three steps pass after the change, so a repeated exit or a second enter would show in
        // these counts.
        EXPECT_EQ(s.zoneLog->Count("TriggerExit:ball"), 1) << "case " << int(how);
        EXPECT_EQ(s.zoneLog->Count("TriggerEnter:ball"), 1) << "case " << int(how);
        if (how == How::Deactivate) {
            // Back inside: a fresh enter.
            s.ball->GetGameObject()->SetActive(true);
            h.StepFrames(3, kStep);
            EXPECT_EQ(s.zoneLog->Count("TriggerEnter:ball"), 2);
            EXPECT_EQ(s.zoneLog->Count("TriggerExit:ball"), 1);
        }
    }
}

TEST(PhysicsContacts, TriggersNeedABodyOnOneSide) {
    Harness h;
    SphereCollider* zone = Sphere("zone", {0, 0, 0}, 2.0f, true);
    auto* log = zone->GetGameObject()->AddComponent<Listener>();
    // This ball lies inside the zone as well, but neither side has a body. The exact log below,
    // with one entry for the controller, proves that the pair stays silent.
    Sphere("staticBall", {0.5f, 0, 0}, 0.5f);
    // A controller counts as a body.
    CharacterController* cc = Controller({0, -1, 0});
    h.StepFrames(3, kStep);
    EXPECT_EQ(log->log, (std::vector<std::string>{"TriggerEnter:controller"}));
    (void)cc;
}

TEST(PhysicsContacts, MessagesReachTheRigidbodyObjectOfAChildCollider) {
    Harness h;
    SphereCollider* zone = Sphere("zone", {0, 0, 0}, 2.0f, true);
    GameObject* root = GameObject::Create("root");
    root->GetTransform()->SetPosition({0, 10, 0});
    root->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* rootLog = root->AddComponent<Listener>();
    GameObject* hand = GameObject::Create("hand", root->GetTransform());
    // The hand has a collider but no body of its own, so it counts as part of the root's body. An
    // enter is told both to the object with the collider and to the one with the Rigidbody.
    hand->AddComponent<SphereCollider>()->SetRadius(0.3f);
    auto* handLog = hand->AddComponent<Listener>();
    h.Step(kStep);
    // Moving the root carries the hand from y = 10 into the zone.
    root->GetTransform()->SetPosition({0, 0, 0});
    h.StepFrames(2, kStep);
    EXPECT_EQ(rootLog->Count("TriggerEnter:zone"), 1);
    EXPECT_EQ(handLog->Count("TriggerEnter:zone"), 1);
    (void)zone;
}

TEST(PhysicsContacts, CollisionEnterCarriesContactsAndVelocity) {
    Harness h;
    BoxCollider* ground = Ground();
    auto* groundLog = ground->GetGameObject()->AddComponent<Listener>();
    BoxCollider* box = Box("box", {0, 2, 0}, {1, 1, 1}, true);
    auto* boxLog = box->GetGameObject()->AddComponent<Listener>();
    // The fall of 1.5 m takes about 0.55 s, or 28 steps of 0.02 s. The remaining steps let the box
    // rest, where lasting contact must not send another enter.
    h.StepFrames(100, kStep);
    ASSERT_EQ(boxLog->Count("CollisionEnter:ground"), 1);
    EXPECT_EQ(groundLog->Count("CollisionEnter:box"), 1);
    // This refers into the listener's own list, so it is read before any further step can add to
    // that list.
    const Collision& c = boxLog->collisions[0];
    EXPECT_EQ(c.collider, ground);
    // The ground has no Rigidbody, so the field is null, while the collider and the object are
    // still given.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.gameObject, ground->GetGameObject());
    ASSERT_GT(c.ContactCount(), 0);
    for (const ContactPoint& p : c.contacts) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "points from the ground toward the box";
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        EXPECT_EQ(p.thisCollider, box);
        EXPECT_EQ(p.otherCollider, ground);
    }
    // Fell 1.5 m: about 5.4 m/s at impact; the ground "comes up" relative to the box.
    EXPECT_NEAR(c.relativeVelocity.y, 5.4f, 0.3f);
    // The ground gets the same contact seen from its side, with the normal turned round.
    EXPECT_NEAR(groundLog->collisions[0].contacts[0].normal.y, -1.0f, 1e-3f);

    // The bottom of the box is now 4.5 m up. Three steps of falling cover only a few centimetres,
    // so it cannot touch the ground again before the check.
    box->GetTransform()->SetPosition({0, 5, 0});
    h.StepFrames(3, kStep);
    EXPECT_EQ(boxLog->Count("CollisionExit:ground"), 1);
}

TEST(PhysicsContacts, LayerMatrixFiltersCollisions) {
    Harness h;
    Ground()->GetGameObject()->SetLayer(8);
    BoxCollider* passes = Box("passes", {0, 2, 0}, {1, 1, 1}, true);
    passes->GetGameObject()->SetLayer(9);
    BoxCollider* lands = Box("lands", {3, 2, 0}, {1, 1, 1}, true);
    Physics::IgnoreLayerCollision(8, 9);
    // The pair was set as (8, 9) and is read as (9, 8): the order of the layers does not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    // In 60 steps, or 1.2 s, a free fall covers about 7 m, which takes the unblocked box far below
    // the -1 limit.
    h.StepFrames(60, kStep);
    EXPECT_LT(passes->GetTransform()->Position().y, -1.0f) << "fell through the ground";
    EXPECT_NEAR(lands->GetTransform()->Position().y, 0.5f, 0.05f);

    // Turning the pair back on lets a new body land; a layer change takes effect too.
    Physics::IgnoreLayerCollision(8, 9, false);
    BoxCollider* later = Box("later", {6, 2, 0}, {1, 1, 1}, true);
    later->GetGameObject()->SetLayer(9);
    h.StepFrames(60, kStep);
    EXPECT_NEAR(later->GetTransform()->Position().y, 0.5f, 0.05f);
    // The box rests on layer 9 at this point. Ignoring 8 with 10 does nothing to it until its own
    // layer changes on the next line.
    Physics::IgnoreLayerCollision(8, 10);
    later->GetGameObject()->SetLayer(10);
    h.StepFrames(30, kStep);
    EXPECT_LT(later->GetTransform()->Position().y, 0.0f);
}

TEST(PhysicsContacts, LayerMatrixChangeReachesBodiesAlreadyResting) {
    Harness h;
    Ground()->GetGameObject()->SetLayer(8);
    BoxCollider* resting = Box("resting", {0, 0.5f, 0}, {1, 1, 1}, true);
    resting->GetGameObject()->SetLayer(9);
    BoxCollider* other = Box("other", {3, 0.5f, 0}, {1, 1, 1}, true);
    h.StepFrames(120, kStep);  // long enough for both to settle and fall asleep
    ASSERT_NEAR(resting->GetTransform()->Position().y, 0.5f, 0.05f);
    // A sleeping body is not moved by the steps, so this change has to wake it as well as drop the
    // contact, or the box would hang at 0.5.
    Physics::IgnoreLayerCollision(8, 9);
    h.StepFrames(60, kStep);
    EXPECT_LT(resting->GetTransform()->Position().y, -1.0f) << "the new matrix applies to a body that already exists";
    EXPECT_NEAR(other->GetTransform()->Position().y, 0.5f, 0.05f) << "other layers keep colliding";
}

TEST(PhysicsContacts, IgnoreCollisionBetweenTwoColliders) {
    Harness h;
    BoxCollider* ground = Ground();
    BoxCollider* ghost = Box("ghost", {0, 2, 0}, {1, 1, 1}, true);
    BoxCollider* solid = Box("solid", {3, 2, 0}, {1, 1, 1}, true);
    // The rule holds for this one pair. The solid box meets the same ground and must still land on
    // it.
    Physics::IgnoreCollision(*ghost, *ground);
    EXPECT_TRUE(Physics::GetIgnoreCollision(*ground, *ghost));
    h.StepFrames(60, kStep);
    EXPECT_LT(ghost->GetTransform()->Position().y, -1.0f);
    EXPECT_NEAR(solid->GetTransform()->Position().y, 0.5f, 0.05f);

    // Ignoring after contact separates a resting pair too.
    Physics::IgnoreCollision(*solid, *ground);
    h.StepFrames(30, kStep);
    EXPECT_LT(solid->GetTransform()->Position().y, 0.0f);
}

namespace {
// A global, because the listeners are destroyed with the scene before the count is read.
int g_exitsAtTeardown = 0;
struct TeardownListener : Component {
    void OnTriggerExit(Collider&) override { ++g_exitsAtTeardown; }
};
}  // namespace

TEST(PhysicsContacts, NoMessagesWhileTheSceneIsDestroyed) {
    g_exitsAtTeardown = 0;
    {
        // The harness lives in its own block so that the scene is torn down at the closing brace,
        // with the ball still inside the zone. Two steps beforehand make sure that the overlap has
        // begun, since without it there would be no exit to hold back.
        Harness h;
        TriggerScene s;
        s.zone->GetGameObject()->AddComponent<TeardownListener>();
        s.ball->GetGameObject()->AddComponent<TeardownListener>();
        s.ball->GetTransform()->SetPosition({0, 0, 0});
        h.StepFrames(2, kStep);
    }
    EXPECT_EQ(g_exitsAtTeardown, 0);
}
