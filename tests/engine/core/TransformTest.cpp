/*
 * Checks how local and world placement follow from each other through a hierarchy, and how changes
 * are counted. The placement tests set one side, local or world, and compare the other with values
 * worked out by hand. Parenting, sibling order, path lookup and Euler conversion are checked the
 * same way. The last tests cover the change counters, which let a caller learn that something
 * moved without comparing positions: one counter is global, and each transform has a stamp that
 * also reacts to its ancestors.
 */
#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"

using namespace engine;

namespace {
// Compares with a tolerance, because rotations leave small rounding errors where exact values such
// as 0 are expected.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, WorldPlacementThroughRotatedScaledHierarchy) {
    Harness h;
    GameObject* root = GameObject::Create("root");
    root->GetTransform()->SetLocalPosition({10, 0, 0});
    root->GetTransform()->SetLocalEulerAngles({0, 90, 0});  // +Z turns toward +X
    root->GetTransform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child", root->GetTransform());
    // Scale, then rotation, then position apply: (0, 1, 1) doubles to (0, 2, 2), turns to (2, 2,
    // 0), and moves by 10 to (12, 2, 0).
    child->GetTransform()->SetLocalPosition({0, 1, 1});

    // Local +Z of the root points along world +X; scale 2 doubles the offset.
    ExpectNear(child->GetTransform()->Position(), {12, 2, 0});
    ExpectNear(child->GetTransform()->Forward(), {1, 0, 0});
    ExpectNear(child->GetTransform()->LossyScale(), {2, 2, 2});
    ExpectNear(root->GetTransform()->InverseTransformPoint(child->GetTransform()->Position()), {0, 1, 1});

    // Moving the parent moves the child's world placement.
    root->GetTransform()->SetPosition({0, 0, 0});
    ExpectNear(child->GetTransform()->Position(), {2, 2, 0});

    // Setting world placement under a parent writes the matching local values.
    child->GetTransform()->SetPosition({0, 4, 0});
    // The root now sits at the origin with scale 2, so a world height of 4 is stored as a local
    // height of 2.
    ExpectNear(child->GetTransform()->LocalPosition(), {0, 2, 0});
}

TEST(Transform, SetParentKeepsOrResetsWorldPlacement) {
    Harness h;
    GameObject* a = GameObject::Create("a");
    a->GetTransform()->SetPosition({5, 0, 0});
    a->GetTransform()->SetEulerAngles({0, 180, 0});
    GameObject* b = GameObject::Create("b");
    b->GetTransform()->SetPosition({1, 2, 3});

    b->GetTransform()->SetParent(a->GetTransform(), true);
    ExpectNear(b->GetTransform()->Position(), {1, 2, 3});
    // The offset from a is (-4, 2, 3). Undoing a's half turn about Y flips the signs of x and z.
    ExpectNear(b->GetTransform()->LocalPosition(), {4, 2, -3});

    GameObject* c = GameObject::Create("c");
    c->GetTransform()->SetPosition({1, 0, 0});
    // Passing false keeps the local values instead: local x = 1 points along world -X under the
    // half turn, so the world x becomes 5 - 1 = 4.
    c->GetTransform()->SetParent(a->GetTransform(), false);
    ExpectNear(c->GetTransform()->LocalPosition(), {1, 0, 0});
    ExpectNear(c->GetTransform()->Position(), {4, 0, 0});

    // No cycles.
    a->GetTransform()->SetParent(c->GetTransform());
    // c is already a child of a, so the request is refused and a stays at the top.
    EXPECT_EQ(a->Parent(), nullptr);
}

TEST(Transform, EulerAnglesRoundTripAndOrder) {
    // Z first, then X, then Y: a roll then pitch then yaw.
    const Quaternion q = Quat::Euler(30, 45, 60);
    // In a quaternion product the rightmost factor acts first, so this reads as roll 60, pitch 30,
    // yaw 45.
    const Quaternion expected = Quat::AngleAxis(45, Vec3::Up) * Quat::AngleAxis(30, Vec3::Right) *
                                Quat::AngleAxis(60, Vec3::Forward);
    // q and -q are the same rotation, so the absolute dot product is compared with 1.
    EXPECT_NEAR(std::fabs(glm::dot(q, expected)), 1.0f, 1e-5f);
    struct Case { Vector3 euler; } cases[] = {{{0, 0, 0}}, {{10, 20, 30}}, {{350, 90, 0}}, {{45, 270, 180}}, {{80, 10, 5}}};
    for (const auto& c : cases) {
        const Quaternion a = Quat::Euler(c.euler);
        // Compares rotations and not angles, since one rotation can be written with different
        // Euler angles, such as 350 and -10.
        const Quaternion b = Quat::Euler(Quat::EulerAngles(a));
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-4f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    // Positive X pitches the forward vector down, positive Y turns it right.
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::Forward, {0, -1, 0});
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward, {1, 0, 0});
    ExpectNear(Quat::LookRotation({1, 0, 0}) * Vec3::Forward, {1, 0, 0});
}

TEST(Transform, SiblingOrderAndFind) {
    Harness h;
    GameObject* p = GameObject::Create("p");
    GameObject* a = GameObject::Create("a", p->GetTransform());
    GameObject* b = GameObject::Create("b", p->GetTransform());
    GameObject::Create("leaf", b->GetTransform());
    EXPECT_EQ(a->GetTransform()->GetSiblingIndex(), 0);
    // b takes index 0 and pushes a to 1; the order of children is changed, not swapped by name.
    b->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(p->GetTransform()->GetChild(0), b->GetTransform());
    EXPECT_EQ(a->GetTransform()->GetSiblingIndex(), 1);
    ASSERT_NE(p->GetTransform()->Find("b/leaf"), nullptr);
    EXPECT_EQ(p->GetTransform()->Find("b/leaf")->Name(), "leaf");
    // Each part of the path must be a child of the part before it, and leaf sits under b.
    EXPECT_EQ(p->GetTransform()->Find("a/leaf"), nullptr);
}

TEST(Transform, RejectsNonFinitePlacement) {
    Harness h;
    GameObject* o = GameObject::Create("o");
    o->GetTransform()->SetPosition({1, 2, 3});
    // One bad component rejects the whole position, so y and z keep their old values too.
    o->GetTransform()->SetPosition({NAN, 0, 0});
    ExpectNear(o->GetTransform()->Position(), {1, 2, 3});
}

TEST(Transform, GlobalChangeCountMovesWithAnyPlacementChange) {
    Harness h;
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->GetTransform());
    // The counter is shared by all transforms and keeps what earlier tests added, so only
    // differences from a recorded value mean anything.
    const uint64_t start = Transform::GlobalChangeCount();
    (void)child->GetTransform()->Position();
    EXPECT_EQ(Transform::GlobalChangeCount(), start) << "reading changes nothing";
    parent->GetTransform()->SetPosition({1, 2, 3});
    EXPECT_GT(Transform::GlobalChangeCount(), start);
    const uint64_t after = Transform::GlobalChangeCount();
    child->GetTransform()->SetLocalScale({2, 2, 2});
    EXPECT_GT(Transform::GlobalChangeCount(), after);
}

TEST(Transform, ChangeStampsFollowAncestorsAndReparentingWhileWorldStaysFresh) {
    Harness h;
    GameObject* rig = GameObject::Create("rig");
    GameObject* arm = GameObject::Create("arm", rig->GetTransform());
    GameObject* hand = GameObject::Create("hand", arm->GetTransform());
    GameObject* other = GameObject::Create("other");
    other->GetTransform()->SetPosition({100, 0, 0});
    // The loop below never touches the hand itself, so each new stamp can come only from its
    // ancestors.
    Transform* t = hand->GetTransform();
    hand->GetTransform()->SetLocalPosition({0, 0, 1});

    // Moving the rig several times in a frame, reading in between and not.
    uint32_t seen = t->ChangeStamp();
    for (int i = 1; i <= 3; ++i) {
        rig->GetTransform()->SetPosition({float(i), 0, 0});
        rig->GetTransform()->SetLocalEulerAngles({0, float(i) * 10, 0});
        // Reads the arm between moves on one pass only, so the third move must still reach the
        // hand after a read in the middle of the chain.
        if (i == 2) (void)arm->GetTransform()->Position();
        EXPECT_NE(t->ChangeStamp(), seen) << "move " << i;
        seen = t->ChangeStamp();
    }
    // The last pass leaves the rig at x = 3 with a yaw of 30 degrees, which puts the hand near
    // (3.5, 0, 0.87).
    const Vector3 expected = Vector3(3, 0, 0) + Quat::Euler({0, 30, 0}) * Vector3(0, 0, 1);
    ExpectNear(t->Position(), expected);

    // Setting the same values is not a move.
    rig->GetTransform()->SetLocalPosition(rig->GetTransform()->LocalPosition());
    EXPECT_EQ(t->ChangeStamp(), seen);

    // Reparenting under a transform with few changes of its own still moves the stamps on.
    arm->GetTransform()->SetParent(other->GetTransform(), false);
    // Greater, not just different: a stamp that fell back to a lower number could match one a
    // caller had already stored and hide the move.
    EXPECT_GT(t->ChangeStamp(), seen);
    ExpectNear(t->Position(), {100, 0, 1});
    seen = t->ChangeStamp();
    arm->GetTransform()->SetParent(rig->GetTransform(), false);
    // The hand returns to exactly its earlier place, yet the stamp still has to move on, because
    // it counts changes and not positions.
    EXPECT_GT(t->ChangeStamp(), seen);
    ExpectNear(t->Position(), expected);
}
