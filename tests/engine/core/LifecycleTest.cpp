/*
 * Pins when component hooks run and when objects really disappear. A recording component appends
 * each hook call to one shared list, and the tests compare that list after creating, toggling,
 * stepping and destroying objects. Creation and activation take effect inside the call itself,
 * while Start, Update and the actual destruction wait for a frame, so a Step has to come before
 * those are checked. Handles, hierarchy lookups and singletons are then checked against the same
 * deferred destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"

using namespace engine;

namespace {
// Shared by the tests in this file, so a test that compares it must clear it first or it sees
// calls left by an earlier one.
std::vector<std::string> g_calls;

struct Recorder : Component {
    std::string tag;
    explicit Recorder(std::string t) : tag(std::move(t)) {}
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
    void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

// Notes whether a Recorder was already on the same object when Awake ran, which shows if Awake
// came before or after the rest of the object was built.
struct Finder : Component {
    bool sawSibling = false;
    void Awake() override { sawSibling = GetComponent<Recorder>() != nullptr; }
};

using Calls = std::vector<std::string>;
}  // namespace

TEST(Lifecycle, OrderOnCreateFrameDestroy) {
    Harness h;
    g_calls.clear();
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Recorder>("r");
    EXPECT_EQ(g_calls, (Calls{"r.Awake", "r.OnEnable"}));
    h.Step();
    EXPECT_EQ(g_calls, (Calls{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
    g_calls.clear();
    Destroy(o);
    EXPECT_TRUE(g_calls.empty()) << "destroy is deferred to the end of the frame";
    h.Step();
    // A doomed object still gets its full last frame. OnDisable then comes before OnDestroy.
    EXPECT_EQ(g_calls, (Calls{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST(Lifecycle, ActivationChanges) {
    Harness h;
    g_calls.clear();
    GameObject* parent = GameObject::Create("p");
    // The parent is switched off before the child exists, so AddComponent meets an inactive
    // hierarchy and must hold back Awake.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c", parent->GetTransform());
    child->AddComponent<Recorder>("c");
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(g_calls.empty()) << "nothing wakes under an inactive parent";
    h.Step();
    EXPECT_TRUE(g_calls.empty());

    parent->SetActive(true);
    EXPECT_EQ(g_calls, (Calls{"c.Awake", "c.OnEnable"}));
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_EQ(g_calls, (Calls{"c.OnDisable"}));
    g_calls.clear();
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (Calls{"c.OnEnable"})) << "Awake only once";
    g_calls.clear();
    h.Step();
    // Start was still owed: the object had been active before, but no frame had run during that
    // time.
    EXPECT_EQ(g_calls, (Calls{"c.Start", "c.Update", "c.LateUpdate"}));

    // Disabling the component alone stops its hooks; enabling brings them back.
    auto* r = child->GetComponent<Recorder>();
    g_calls.clear();
    r->SetEnabled(false);
    h.Step();
    EXPECT_EQ(g_calls, (Calls{"c.OnDisable"}));
    g_calls.clear();
    r->SetEnabled(true);
    h.Step();
    EXPECT_EQ(g_calls, (Calls{"c.OnEnable", "c.Update", "c.LateUpdate"})) << "Start only once";
}

TEST(Lifecycle, DisabledComponentStartsWhenFirstEnabled) {
    Harness h;
    g_calls.clear();
    GameObject* o = GameObject::Create("o");
    auto* r = o->AddComponent<Recorder>("r");
    // Awake and OnEnable have already run inside AddComponent, but Start has not. It stays owed
    // through the disabled frame and comes right after the next OnEnable.
    r->SetEnabled(false);
    h.Step();
    EXPECT_EQ(g_calls, (Calls{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    g_calls.clear();
    r->SetEnabled(true);
    h.Step();
    EXPECT_EQ(g_calls, (Calls{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST(Lifecycle, BuildScopeDefersAwakeUntilTheTreeIsComplete) {
    Harness h;
    Finder* finder = nullptr;
    {
        // The scope must close before the check, as its end releases the waiting Awake calls.
        // Without it, Finder would wake inside its own AddComponent, before the Recorder is added,
        // and sawSibling would stay false.
        Scene::BuildScope build(h.GetScene());
        GameObject* o = GameObject::Create("o");
        finder = o->AddComponent<Finder>();
        o->AddComponent<Recorder>("r");
    }
    EXPECT_TRUE(finder->sawSibling);
}

TEST(Lifecycle, LookupsOverTheHierarchy) {
    Harness h;
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root->GetTransform());
    GameObject* leaf = GameObject::Create("leaf", mid->GetTransform());
    leaf->AddComponent<Recorder>("leaf");
    root->AddComponent<Recorder>("root");
    // Switching off mid makes leaf inactive too, so the default searches see just the root's
    // Recorder and the ones passing true see both.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The search upward begins at the object itself, so leaf finds its own Recorder before the
    // root's.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(true)->tag, "leaf");
    EXPECT_EQ(FindObjectOfType<Recorder>()->tag, "root");
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST(Lifecycle, DestroyedRefsReadEmptyAndSlotsAreReused) {
    Harness h;
    GameObject* o = GameObject::Create("o");
    Ref<GameObject> ref(o);
    Ref<Recorder> comp(o->AddComponent<Recorder>("x"));
    GameObject* child = GameObject::Create("child", o->GetTransform());
    Ref<GameObject> childRef(child);
    // The single step is shorter than the delay, so all handles must still hold. Stepping another
    // 0.5 s takes the clock past it.
    Destroy(o, 0.5f);
    h.Step();
    EXPECT_TRUE(ref) << "a delayed destroy waits its delay";
    h.StepSeconds(0.5f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(childRef) << "children die with their parent";
    EXPECT_EQ(ref.Get(), nullptr);
    // A new object may take the old slot; the old handle still reads empty.
    GameObject* fresh = GameObject::Create("fresh");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<GameObject>(fresh));
}

TEST(Lifecycle, DestroyingAComponentKeepsTheObject) {
    Harness h;
    g_calls.clear();
    GameObject* o = GameObject::Create("o");
    auto* r = o->AddComponent<Recorder>("r");
    Ref<Recorder> ref(r);
    h.Step();
    // Drops the creation and first-frame calls, so the final trace holds just the frame in which
    // the component dies.
    g_calls.clear();
    Destroy(r);
    h.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(g_calls, (Calls{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

namespace {
struct Service : Singleton<Service> {
    int value = 0;
};
}  // namespace

TEST(Lifecycle, SingletonRegistersAndFallsBackToTheFirstActiveObject) {
    Harness h;
    EXPECT_EQ(Service::Instance(), nullptr);
    GameObject* a = GameObject::Create("a");
    auto* first = a->AddComponent<Service>();
    first->value = 1;
    GameObject* b = GameObject::Create("b");
    auto* second = b->AddComponent<Service>();
    second->value = 2;
    EXPECT_EQ(Service::Instance(), second) << "the last one created registered itself";
    Destroy(b);
    h.Step();
    EXPECT_EQ(Service::Instance(), first) << "after its death the scene is searched";
    // By the last check this object is both inactive and destroyed, so neither the registration
    // nor the scene search has anything to return.
    a->SetActive(false);
    Destroy(a);
    h.Step();
    EXPECT_EQ(Service::Instance(), nullptr);
}
