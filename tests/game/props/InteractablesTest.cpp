// The construct tool and the loose pieces it holds, on small scenes without a
// match: what a grab catches and at what distance, the carry and the release,
// turning about the camera's axes, the beam's shape, settling, and breaking.
#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/player/ConstructTool.h"
#include "game/props/InteractableGravyObject.h"

using namespace engine;
using namespace game;

namespace {

// Seconds per step: 50 steps make one second, and the step counts below are chosen against that.
constexpr float kDt = 0.02f;

// A scene with the ground's top at y = 0 and the camera 1.5 m up at z = -6, so a crate at {0, 1.5,
// 0} is dead ahead with its centre 6 m away. The harness is the first member, so it exists before
// the constructor creates any object.
struct ToolScene {
    Harness h;
    Camera* camera = nullptr;
    ConstructTool* tool = nullptr;
    ToolScene() {
        GameObject* ground = GameObject::Create("Ground");
        ground->GetTransform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
        GameObject* cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform()->SetPosition({0, 1.5f, -6});
        camera = cam->AddComponent<Camera>();
        tool = GameObject::Create("Tool")->AddComponent<ConstructTool>();
        GameObject* beam = GameObject::Create("Beam");
        tool->_toolLaser.Reset(beam->AddComponent<LineRenderer>());
        beam->SetActive(false);
    }
    /// A loose crate of `size` resting with its centre at `at`.
    InteractableGravyObject* Crate(const Vector3& at, float size = 1.0f) {
        GameObject* o = GameObject::Create("Crate");
        o->GetTransform()->SetPosition(at);
        o->AddComponent<BoxCollider>()->SetSize(Vector3(size));
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(50);
        // Added last, once the collider and the rigidbody are on the object; the tests then reach
        // the body through the component's own rb.
        return o->AddComponent<InteractableGravyObject>();
    }
    Transform* Cam() const { return camera->GetTransform(); }
};

}  // namespace

TEST(ConstructTool, GrabCatchesWhatTheScreenCentreShowsAtItsDistance) {
    struct Case {
        const char* name;
        Vector3 crateAt;
        float size;
        bool block;
        bool held;
    };
    // The small crate at x = 0.6 is 0.3 wide, so its near side is 0.45 m off the line of sight: a
    // thin ray would miss it, a sphere need not. At x = 3 the gap is 2.85 m.
    const Case cases[] = {
        {"dead ahead", {0, 1.5f, 0}, 1.0f, false, true},
        {"just beside a small crate: the sphere catches it", {0.6f, 1.5f, 0}, 0.3f, false, true},
        {"well beside: nothing", {3.0f, 1.5f, 0}, 0.3f, false, false},
        {"blocked", {0, 1.5f, 0}, 1.0f, true, false},
    };
    for (const Case& c : cases) {
        ToolScene s;
        InteractableGravyObject* crate = s.Crate(c.crateAt, c.size);
        crate->block = c.block;
        // The crate hangs a metre clear of the ground; without this it would start falling during
        // the step before the grab.
        crate->rb->SetUseGravity(false);
        s.h.Step(kDt);
        s.tool->ConstructToolStart();
        EXPECT_TRUE(s.tool->IsConstructToolUsing()) << c.name << ": the tool is on whatever it caught";
        EXPECT_EQ(s.tool->TargetInteractableGravyObject() != nullptr, c.held) << c.name;
        EXPECT_EQ(crate->holded, c.held) << c.name;
        if (c.held) {
            // The distance runs from the camera to the point that was hit, not to the crate's
            // centre. Dead ahead, the near face of the 1 m crate is at z = -0.5, which gives 5.5 m
            // against 6 m to the centre.
            EXPECT_NEAR(s.tool->DistToObject(), glm::distance(s.Cam()->Position(), s.tool->ObjectHitPoint()), 1e-4f);
            EXPECT_LT(s.tool->DistToObject(), 6.0f) << c.name << ": the grab point is on the crate's near face";
            EXPECT_TRUE(crate->rb->IsKinematic()) << c.name;
        }
        if (c.block) {
            EXPECT_TRUE(crate->rb->IsKinematic()) << "a blocked crate stays kinematic";
        }
    }
}

TEST(ConstructTool, CarriesAtTheGrabDistanceAndReleasesToGravity) {
    for (bool fixKinematic : {false, true}) {
        ToolScene s;
        InteractableGravyObject* crate = s.Crate({0, 1.5f, 0});
        crate->fixKinematic = fixKinematic;
        s.h.Step(kDt);
        // The body is put by hand in the state that matches the flag, so the release can be
        // checked to bring back the state the crate had before the grab.
        crate->rb->SetIsKinematic(fixKinematic);
        s.tool->ConstructToolStart();
        ASSERT_EQ(s.tool->TargetInteractableGravyObject(), crate);
        // Distance and offset are read before the view turns, because the expected place is worked
        // out from the values at the moment of the grab.
        const float dist = s.tool->DistToObject();
        const Vector3 offset = s.tool->HitPointDir();
        // The view turns 40 degrees: the crate swings round with it at the same distance.
        s.Cam()->SetRotation(Quat::Euler(0, 40, 0));
        for (int i = 0; i < 90; ++i) s.h.Step(kDt);
        // The hit point goes to the grab distance along the view, and the centre lies back from it
        // by the offset, which keeps its world direction as the view turns. Unturned, {0, 1.5, -6}
        // plus 5.5 forward minus {0, 0, -0.5} gives {0, 1.5, 0}, where the crate began.
        const Vector3 wanted = s.Cam()->Position() + s.Cam()->Forward() * dist - offset;
        if (!fixKinematic) {
            EXPECT_LT(glm::distance(crate->GetTransform()->Position(), wanted), 0.15f);
            EXPECT_FALSE(crate->rb->UseGravity()) << "no gravity while carried";
            EXPECT_GT(s.tool->BeamPoints().size(), 30u) << "the beam shows, a point every 0.1 m";
        } else {
            EXPECT_TRUE(crate->rb->IsKinematic()) << "a fixed crate is never made dynamic by the tool";
        }
        s.tool->ConstructToolStop();
        EXPECT_FALSE(s.tool->IsConstructToolUsing());
        EXPECT_EQ(s.tool->TargetInteractableGravyObject(), nullptr);
        EXPECT_FALSE(crate->holded);
        EXPECT_TRUE(crate->rb->UseGravity());
        EXPECT_EQ(crate->rb->IsKinematic(), fixKinematic) << "kinematic again only when fixed";
        EXPECT_EQ(s.tool->DistMult(), 1.0f);
        EXPECT_TRUE(s.tool->BeamPoints().empty()) << "the beam goes with the release";
        if (!fixKinematic) {
            // The height is taken after the release and before any further step. Twenty steps are
            // 0.4 s, in which a free fall under ordinary gravity covers nearly 0.8 m, so 5 cm is a
            // loose bound.
            const float y = crate->GetTransform()->Position().y;
            for (int i = 0; i < 20; ++i) s.h.Step(kDt);
            EXPECT_LT(crate->GetTransform()->Position().y, y - 0.05f) << "it falls once let go";
        }
    }
}

TEST(ConstructTool, RotatingTurnsAboutTheCameraAxesAtFortyDegreesPerRealSecond) {
    for (int axis = 0; axis < 4; ++axis) {
        ToolScene s;
        // A camera turned and tipped, so its axes are not the world's.
        s.Cam()->SetRotation(Quat::Euler(25, 50, 0));
        InteractableGravyObject* crate = s.Crate({0, 3, 0});
        // Kinematic, so neither gravity nor contacts can turn the crate and the measured rotation
        // comes from Rotating alone.
        crate->rb->SetIsKinematic(true);
        s.h.Step(kDt);
        const Vector3 dirs[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
        const Quaternion before = crate->GetTransform()->Rotation();
        Time::timeScale = 0.25f;  // game time runs slow: the pad does not
        // Fifty steps of 0.02 s are one real second, hence 40 degrees. Were the turn scaled by
        // game time, it would come to only 10.
        for (int i = 0; i < 50; ++i) {
            crate->Rotating(dirs[axis]);
            s.h.Step(kDt);
        }
        // The time scale is global and would carry over into later tests, so it is put back before
        // the checks.
        Time::timeScale = 1.0f;
        // With the inverse on the right, the difference is expressed in world axes and can be
        // compared with the camera's directions. The other order would give it in the crate's own
        // axes.
        const Quaternion delta = glm::normalize(crate->GetTransform()->Rotation() * glm::inverse(before));
        // A quaternion and its negative are the same rotation, so the absolute value picks the
        // shorter turn. The clamp keeps rounding just above 1 from making acos return NaN. For 40
        // degrees, w is cos 20, about 0.94.
        const float angle = glm::degrees(2.0f * std::acos(std::clamp(std::fabs(delta.w), 0.0f, 1.0f)));
        EXPECT_NEAR(angle, 40.0f, 0.5f) << "axis " << axis;
        // When w is negative the axis must flip along with it; otherwise the same turn could
        // appear to go the opposite way.
        Vector3 turnedAbout = glm::normalize(Vector3(delta.x, delta.y, delta.z)) * (delta.w < 0 ? -1.0f : 1.0f);
        const Vector3 expected = s.Cam()->TransformDirection(dirs[axis]);
        // A dot product of 0.999 allows the axis to be about 2.6 degrees off.
        EXPECT_GT(glm::dot(turnedAbout, expected), 0.999f) << "axis " << axis;
    }
}

TEST(ConstructTool, BeamLeavesStraightAndBendsOntoTheGrabPoint) {
    const Vector3 start{0, 0, 0}, forward{0, 0, 1};
    // The point count is the distance over the step, rounded to nearest: 0.04 / 0.1 gives none,
    // 0.06 / 0.1 gives one, and the 2 m line below gives 20.
    EXPECT_TRUE(ConstructTool::BeamLine(start, forward, {0, 0, 0.04f}, 0.1f).empty()) << "closer than half a step";
    EXPECT_EQ(ConstructTool::BeamLine(start, forward, {0, 0, 0.06f}, 0.1f).size(), 1u);
    const Vector3 end{2, 0, 0};  // off to the side: the beam must bend
    const auto line = ConstructTool::BeamLine(start, forward, end, 0.1f);
    ASSERT_EQ(line.size(), 20u);
    EXPECT_EQ(line[0], start);
    // Point i: straight ahead by 0.1 i, pulled toward the end by i / 20.
    const Vector3 p10 = glm::mix(start + forward * 1.0f, end, 0.5f);
    // Halfway, the straight point {0, 0, 1} and the end {2, 0, 0} blend to {1, 0, 0.5}.
    EXPECT_LT(glm::distance(line[10], p10), 1e-5f);
    // The last point is pulled by 19 / 20 and so lies at x = 1.9, just short of the grab point
    // itself.
    EXPECT_GT(line[19].x, line[10].x);
    EXPECT_TRUE(ConstructTool::BeamLine(start, forward, end, 0.0f).empty()) << "no resolution, no beam";
}

TEST(InteractableGravyObject, SettlesOnTheGroundButNotOnNextbotsOrDebris) {
    // The layer is the floor's, not the crate's: what the crate lands on decides whether it may
    // settle.
    struct Case {
        int layer;
        bool settles;
    };
    for (Case c : {Case{0, true}, Case{InteractableGravyObject::IgnoredContactLayerB, false},
                   Case{InteractableGravyObject::IgnoredContactLayerA, false}}) {
        Harness h;
        GameObject* floor = GameObject::Create("Floor");
        floor->SetLayer(c.layer);
        floor->GetTransform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        GameObject* o = GameObject::Create("Crate");
        // The crate's underside starts half a metre above the floor, so contact comes from a real
        // landing during the steps.
        o->GetTransform()->SetPosition({0, 1.0f, 0});
        o->AddComponent<BoxCollider>()->SetSize(Vector3(1));
        o->AddComponent<Rigidbody>()->SetMass(50);
        auto* crate = o->AddComponent<InteractableGravyObject>();
        // Here the flag is a request: the body starts out dynamic and is to become kinematic on
        // landing. Settling uses the request up, while on an ignored layer it stays set.
        crate->fixKinematic = true;
        // The box gets its own carving obstacle under a "DynamicObstacle" child.
        GameObject* holder = o->Children().empty() ? nullptr : o->Children()[0];
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->Name(), "DynamicObstacle");
        ASSERT_NE(holder->GetComponent<NavMeshObstacle>(), nullptr);
        EXPECT_TRUE(holder->GetComponent<NavMeshObstacle>()->carving);
        // The fall takes about a third of a second; the rest of the two seconds leaves time for
        // the settling to finish.
        h.StepSeconds(2.0f, kDt);
        EXPECT_EQ(crate->rb->IsKinematic(), c.settles) << "layer " << c.layer;
        EXPECT_EQ(crate->fixKinematic, !c.settles) << "layer " << c.layer;
        EXPECT_FALSE(crate->waitKinematic) << "layer " << c.layer;
    }
}

TEST(InteractableGravyObject, BreaksIntoDebrisOnlyWhenBreakable) {
    for (bool breakable : {false, true}) {
        Harness h;
        GameObject* o = GameObject::Create("Crate");
        // Layer and tag start away from their defaults, so the reset to 0 and "Untagged" after
        // breaking can be seen.
        o->SetLayer(5);
        o->SetTag("ConstructBreakable");
        o->AddComponent<BoxCollider>()->SetSize(Vector3(1));
        o->AddComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* part = GameObject::Create("Piece", o->GetTransform());
        part->AddComponent<BoxCollider>()->SetSize(Vector3(0.3f));
        // The piece waits inactive and without a rigidbody; breaking has to supply both the
        // activation and the body.
        part->SetActive(false);
        auto* crate = o->AddComponent<InteractableGravyObject>();
        crate->breakable = breakable;
        crate->brokenParts.emplace_back(part);
        int broken = 0;
        crate->Broken.Subscribe([&] { ++broken; });
        // The raw crate pointer must not be used once the component is gone. The Ref can still be
        // asked whether it exists, and the object itself outlives the break.
        Ref<InteractableGravyObject> ref(crate);
        crate->TakeDamage(60, {0, 0, 0});
        // From 100, the first hit of 60 leaves 40 and the second takes it past zero. An
        // unbreakable crate ignores the damage altogether and stays at 100.
        EXPECT_FLOAT_EQ(crate->Health, breakable ? 40.0f : 100.0f);
        crate->TakeDamage(60, {0, 0, 0});
        h.Step(kDt);
        // The count also catches an event raised twice for one break.
        EXPECT_EQ(broken, breakable ? 1 : 0);
        EXPECT_EQ(bool(ref), !breakable) << "the component goes when it breaks";
        EXPECT_EQ(o->GetComponent<Rigidbody>() != nullptr, !breakable);
        EXPECT_EQ(part->ActiveSelf(), breakable) << "the pieces fly off";
        if (breakable) {
            EXPECT_NE(part->GetComponent<Rigidbody>(), nullptr);
            EXPECT_EQ(o->Layer(), 0);
            EXPECT_EQ(o->Tag(), "Untagged");
        }
    }
}
