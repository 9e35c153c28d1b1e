// Content bundles by category and the group loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"
#include "engine/anim/Animation.h"
#include "engine/render/Render.h"
#include "engine/resources/Resources.h"
#include "game/agents/AgentTemplates.h"
#include "game/match/MatchFixture.h"
#include "game/player/PlayerTemplates.h"
#include "game/shell/GroupLoader.h"
#include "game/data/ResourcesManager.h"

using namespace engine;
using namespace game;

namespace {
// Gives a test the built assets, an empty resource cache and an empty loader. The root and the
// loader are shared by the whole process, so the destructor puts the root back and empties the
// loader. Its body runs before the members are destroyed, so the harness still exists during that
// cleanup.
struct AssetsFixture {
    Harness h;
    // Read by the member initialiser, before the constructor body changes the root.
    std::string previous = Resources::Root();
    AssetsFixture() {
        Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
        Resources::ClearCache();
        GroupLoader::Instance().Cleanup();
    }
    ~AssetsFixture() {
        GroupLoader::Instance().Cleanup();
        Resources::SetRoot(previous);
    }
    /// Frames until `done` or a few seconds of real time passed.
    template <typename F>
    void RunUntil(F done) {
        // The condition is tested before each frame, and the loop gives up silently after 600.
        // Callers must check afterwards that what they waited for really happened.
        for (int i = 0; i < 600 && !done(); ++i) {
            h.Step();
            Resources::WaitForWorker();  // the worker reads files in real time
            Resources::PumpCompletions();
        }
    }
};
}  // namespace

TEST(ResourcesManager, SameNameSameTemplateAndTheBundleOpensOnce) {
    AssetsFixture f;
    auto a = ResourcesManager::GetItemTemplate(ResourcesManager::Category::Constructs, "Bridge");
    auto b = ResourcesManager::GetItemTemplate(ResourcesManager::Category::Constructs, "Bridge");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    ResourcesManager::GetItemTemplate(ResourcesManager::Category::Constructs, "Crate");
    // Three lookups of two names in one category count as one opened bundle. The count is read
    // before the Cars lookup below, which asks for another category.
    EXPECT_EQ(ResourcesManager::OpenedBundles(), 1);
    EXPECT_EQ(ResourcesManager::BundleName(ResourcesManager::Category::Toilets), "toilets");
    EXPECT_EQ(ResourcesManager::GetItemTemplate(ResourcesManager::Category::Cars, "Car_DoesNotExist"), nullptr);
}

TEST(GroupLoader, LoadsAGroupReportsProgressAndIgnoresASecondGroupMeanwhile) {
    AssetsFixture f;
    GroupLoader& loader = GroupLoader::Instance();
    int finished = 0, secondFinished = 0, staticCalls = 0;
    EventToken token = loader.StaticFinishCallback.Subscribe([&] { ++staticCalls; });
    // Two names that exist and one that does not: the missing one must count as finished, or the
    // group would never call back.
    loader.LoadResources(std::vector<std::string>{"Textures/Icons/Gold", "Sounds/UI/Click", "Data/NoSuchThing"},
                         [&] { ++finished; });
    EXPECT_TRUE(loader.Loading());
    loader.LoadResources(std::vector<std::string>{"Sounds/UI/Back"}, [&] { ++secondFinished; });
    // Waits for the first group only. The dropped group's callback has no later moment to wait
    // for, so its counter is simply expected to be still 0.
    f.RunUntil([&] { return finished > 0; });
    // The handler writes to a local of this test while the loader outlives it, so it has to be
    // removed before the test returns.
    loader.StaticFinishCallback.Unsubscribe(token);
    EXPECT_EQ(finished, 1) << "a missing name completes as missing instead of stalling the group";
    EXPECT_EQ(secondFinished, 0) << "a group asked for while another loads is dropped";
    EXPECT_EQ(staticCalls, 1);
    EXPECT_FALSE(loader.Loading());
    // Progress stays at 1 after the group ends, with the missing entry included; it returns to 0
    // on Cleanup, as the next test shows.
    EXPECT_NEAR(loader.Progress(), 1.0f, 1e-4f);
    EXPECT_FALSE(loader.HasResource("Sounds/UI/Click")) << "uncached entries leave the table";
}

TEST(GroupLoader, CachedEntriesStayAndTemplatesInstantiate) {
    AssetsFixture f;
    // A template registered in code needs no file, so the test decides exactly which object the
    // loader instantiates.
    Resources::RegisterTemplate("Test/Thing", [](const TemplateContext& ctx) {
        return GameObject::Create("Thing", ctx.parent);
    });
    GroupLoader& loader = GroupLoader::Instance();
    GameObject* made = nullptr;
    // Only compared with null below, so nothing depends on how long the resource it points to
    // lives.
    const LoadedResource* picture = nullptr;
    // The first flag keeps the entry in the table, the second asks for an instance. The order
    // differs from LoadResource, which takes the callback before the caching flag.
    std::vector<GroupLoader::Resource> group = {
        {"Test/Thing", true, [&](const LoadedResource&, GameObject* instance) { made = instance; }, true, nullptr},
        {"Textures/Icons/Gold", true, [&](const LoadedResource& r, GameObject*) { picture = &r; }, false, nullptr},
    };
    bool done = false;
    loader.LoadResources(group, [&] { done = true; });
    f.RunUntil([&] { return done; });
    ASSERT_TRUE(done);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), "Thing");
    // Still known after the group has finished, because the entry was cached; the uncached sound
    // in the test above is gone by this point.
    EXPECT_TRUE(loader.IsDone("Test/Thing"));
    EXPECT_TRUE(loader.IsAllDone());
    ASSERT_NE(picture, nullptr);

    // An empty group with nothing unfinished in the table finishes at once.
    bool emptyDone = false;
    loader.LoadResources(std::vector<std::string>{}, [&] { emptyDone = true; });
    // A single frame without waiting for the worker is enough, since an empty group has nothing to
    // read.
    f.h.Step();
    EXPECT_TRUE(emptyDone);
    loader.Cleanup();
    EXPECT_FALSE(loader.HasResource("Test/Thing"));
    EXPECT_EQ(loader.Progress(), 0.0f);
    // Template registrations are shared by the process, so this one is taken back before other
    // tests run.
    Resources::UnregisterTemplate("Test/Thing");
}

TEST(GroupLoader, ASecondRequestWhileLoadingGetsTheSameResult) {
    AssetsFixture f;
    GroupLoader& loader = GroupLoader::Instance();
    // Uncached and cached first requests, a file and a missing name: every later
    // request made while the first is in flight hears the same answer.
    struct Case { const char* name; bool cache; };
    for (Case c : {Case{"Sounds/UI/Click", false}, Case{"Textures/Icons/Gold", true}, Case{"Data/NoSuchThing", false}}) {
        // An entry cached by the previous case must not answer here; the first request has to
        // start a real load.
        loader.Cleanup();
        // The optional tells "not answered yet" apart from an answer that reports a missing
        // resource.
        std::optional<LoadedResource> first;
        // Holds copies, because an uncached entry leaves the table once it is done and a pointer
        // to it could dangle.
        std::vector<LoadedResource> later;
        loader.LoadResource(c.name, [&](const LoadedResource& r, GameObject*) { first = r; }, c.cache, false, nullptr);
        // Both are made before any frame runs, so the first request is still in flight. They ask
        // for no caching even where the first one did, and must get the same answer regardless.
        for (int i = 0; i < 2; ++i)
            loader.LoadResource(c.name, [&](const LoadedResource& r, GameObject*) { later.push_back(r); }, false,
                                false, nullptr);
        f.RunUntil([&] { return first && later.size() == 2; });
        ASSERT_TRUE(first.has_value()) << c.name;
        ASSERT_EQ(later.size(), 2u) << c.name;
        for (const LoadedResource& r : later) {
            EXPECT_EQ(r.Name, c.name);
            EXPECT_EQ(r.Missing, first->Missing) << c.name;
            EXPECT_EQ(r.Sound, first->Sound) << c.name;
            EXPECT_EQ(r.Texture, first->Texture) << c.name;
        }
    }
}

// What the game builds from resources comes through the engine's caches: after
// Resources::ClearCache, with nothing changed on disk, the next build gets fresh objects
// (a human's body part, a helicopter's faceless model, the striking bodies' and the
// humans' animators, the nextbot player's wings animator, a bundle item), while the first
// build's objects live on with their holders.
TEST(ContentCaches, ClearingTheCacheGivesTheNextBuildFreshObjects) {
    MatchFixture f;
    // Collects the objects of all three builds, 3 x 4 = 12, and keeps them until the end, so the
    // first build's holders are still there when the fresh ones are compared.
    std::vector<GameObject*> built;
    auto build = [&] {
        // Pointers to const void let meshes, controllers and templates share one list and be
        // compared by identity. Owning them matters too: if the first build's objects were freed,
        // a new one could land at the same address and look like the old one.
        std::vector<std::shared_ptr<const void>> made;
        auto meshOf = [&](GameObject* root, const std::string& part) {
            for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true))
                if (r->GetGameObject()->Name() == part) return std::shared_ptr<const void>(r->mesh);
            // A part that is not found gives a null pointer, which the ASSERT_TRUE checks below
            // report with its index.
            return std::shared_ptr<const void>();
        };
        auto controllerOf = [&](GameObject* root) {
            Animator* a = root->GetComponentInChildren<Animator>(true);
            return a ? std::shared_ptr<const void>(a->Controller()) : std::shared_ptr<const void>();
        };
        GameObject* human = BuildHumanObject(nullptr);
        GameObject* helicopter = BuildHelicopterNextbotObject(nullptr);
        GameObject* toilet = BuildToiletNextbotObject(nullptr, nlohmann::json::object());
        GameObject* player = BuildPlayerObject(PlayerType::Nextbot, nullptr);
        built.insert(built.end(), {human, helicopter, toilet, player});
        // The order of these additions fixes the indices in the failure messages: 0 torso, 1 human
        // animator, 2 helicopter model, 3 toilet animator, 4 wings, 5 Bridge. The cast of fresh[3]
        // below depends on it.
        made.push_back(meshOf(human, "torso"));
        made.push_back(controllerOf(human));
        made.push_back(meshOf(helicopter, "Model"));
        made.push_back(controllerOf(toilet));
        std::shared_ptr<const void> wings;
        // The player can carry several animators, so the right one is picked by its object's name;
        // if none matches, the entry stays null.
        for (Animator* a : player->GetComponentsInChildren<Animator>(true))
            if (a->GetGameObject()->Name().find("Wings") != std::string::npos) wings = a->Controller();
        made.push_back(wings);
        made.push_back(ResourcesManager::GetItemTemplate(ResourcesManager::Category::Constructs, "Bridge"));
        return made;
    };
    const auto first = build();
    const auto again = build();
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_TRUE(first[i]) << "object " << i;
        EXPECT_EQ(first[i], again[i]) << "object " << i << " is shared while the cache holds it";
    }
    Resources::ClearCache();
    const auto fresh = build();
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_TRUE(fresh[i]) << "object " << i;
        EXPECT_NE(fresh[i], first[i]) << "object " << i << " outlived the cache";
    }
    // The cast is valid only because index 3 was made from an animator's controller. A controller
    // with content shows the file was read again, not refused as in the next test.
    EXPECT_FALSE(std::static_pointer_cast<const AnimatorController>(fresh[3])->Empty());
    for (GameObject* o : built) Destroy(o);
    f.harness.Step();
}

// The striking bodies' animator is a file beside the configuration: a damaged one is
// named in one line and refused whole (an empty controller: the toilet stands and never
// strikes), and the match goes on.
TEST(ContentCaches, ADamagedStrikerAnimatorIsRefusedAndNamed) {
    MatchFixture f;
    const std::string shipped = Configuration::Path();
    const std::filesystem::path folder = std::filesystem::path(f.harness.DataDir()) / "assets";
    std::filesystem::create_directories(folder / "agents");
    // The animator file is looked up beside the configuration, so a private copy of the
    // configuration lets the test damage that file without touching the shipped assets.
    std::filesystem::copy_file(shipped, folder / "configuration.json");
    // Two kinds of damage: text that breaks off and is not JSON at all, and valid JSON whose
    // layers are a number instead of a list.
    for (const char* text : {R"({"layers": [{"name": "Base", "states": )", R"({"layers": 3})"}) {
        SCOPED_TRACE(text);
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the build reads it.
        std::ofstream(folder / "agents/MeleeBody.json", std::ios::trunc) << text;
        // Without this, the second pass could be given the controller cached by the first, and the
        // new text would go unread.
        Resources::ClearCache();
        Configuration::SetPath((folder / "configuration.json").string());
        std::string said;
        auto old = Log::SetListener([&](Log::Level, std::string_view l) { said += std::string(l) + "\n"; });
        GameObject* toilet = BuildToiletNextbotObject(nullptr, nlohmann::json::object());
        // The listener writes to a local string, so the old one returns before that string goes
        // away. The configuration path is also restored ahead of the assertions, because a failing
        // ASSERT leaves the test at once.
        Log::SetListener(old);
        Configuration::SetPath(shipped);
        Animator* animator = toilet->GetComponentInChildren<Animator>(true);
        ASSERT_NE(animator, nullptr);
        // A refused file must still give a controller object, only an empty one; a null here would
        // be a different failure.
        ASSERT_TRUE(animator->Controller());
        EXPECT_TRUE(animator->Controller()->Empty());
        EXPECT_NE(said.find("MeleeBody.json"), std::string::npos) << said;
        // Half a second of frames with the empty controller shows that updating such a toilet does
        // not stop the match.
        f.harness.StepSeconds(0.5f);
        Destroy(toilet);
        f.harness.Step();
    }
    // Drops the empty controller left by the last pass, so later tests load the shipped file.
    Resources::ClearCache();
}
