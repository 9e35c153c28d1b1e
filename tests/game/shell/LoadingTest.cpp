// Content bundles by category and the group loader.
#include <gtest/gtest.h>

#include <optional>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"
#include "engine/resources/Resources.h"
#include "game/shell/GroupLoader.h"
#include "game/data/ResourcesManager.h"

using namespace engine;
using namespace game;

namespace {
struct AssetsFixture {
    Harness h;
    std::string previous = Resources::Root();
    AssetsFixture() {
        Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
        Resources::ClearCache();
        ResourcesManager::ResetForTests();
        GroupLoader::Instance().Cleanup();
    }
    ~AssetsFixture() {
        GroupLoader::Instance().Cleanup();
        Resources::SetRoot(previous);
    }
    /// Frames until `done` or a few seconds of real time passed.
    template <typename F>
    void RunUntil(F done) {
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
    EXPECT_EQ(ResourcesManager::OpenedBundles(), 1);
    EXPECT_EQ(ResourcesManager::BundleName(ResourcesManager::Category::Toilets), "toilets");
    EXPECT_EQ(ResourcesManager::GetItemTemplate(ResourcesManager::Category::Cars, "Car_DoesNotExist"), nullptr);
}

TEST(GroupLoader, LoadsAGroupReportsProgressAndIgnoresASecondGroupMeanwhile) {
    AssetsFixture f;
    GroupLoader& loader = GroupLoader::Instance();
    int finished = 0, secondFinished = 0, staticCalls = 0;
    EventToken token = loader.StaticFinishCallback.Subscribe([&] { ++staticCalls; });
    loader.LoadResources(std::vector<std::string>{"Textures/Icons/Gold", "Sounds/UI/Click", "Data/NoSuchThing"},
                         [&] { ++finished; });
    EXPECT_TRUE(loader.Loading());
    loader.LoadResources(std::vector<std::string>{"Sounds/UI/Back"}, [&] { ++secondFinished; });
    f.RunUntil([&] { return finished > 0; });
    loader.StaticFinishCallback.Unsubscribe(token);
    EXPECT_EQ(finished, 1) << "a missing name completes as missing instead of stalling the group";
    EXPECT_EQ(secondFinished, 0) << "a group asked for while another loads is dropped";
    EXPECT_EQ(staticCalls, 1);
    EXPECT_FALSE(loader.Loading());
    EXPECT_NEAR(loader.Progress(), 1.0f, 1e-4f);
    EXPECT_FALSE(loader.HasResource("Sounds/UI/Click")) << "uncached entries leave the table";
}

TEST(GroupLoader, CachedEntriesStayAndTemplatesInstantiate) {
    AssetsFixture f;
    Resources::RegisterTemplate("Test/Thing", [](const TemplateContext& ctx) {
        return GameObject::Create("Thing", ctx.parent);
    });
    GroupLoader& loader = GroupLoader::Instance();
    GameObject* made = nullptr;
    const LoadedResource* picture = nullptr;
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
    EXPECT_TRUE(loader.IsDone("Test/Thing"));
    EXPECT_TRUE(loader.IsAllDone());
    ASSERT_NE(picture, nullptr);

    // An empty group with nothing unfinished in the table finishes at once.
    bool emptyDone = false;
    loader.LoadResources(std::vector<std::string>{}, [&] { emptyDone = true; });
    f.h.Step();
    EXPECT_TRUE(emptyDone);
    loader.Cleanup();
    EXPECT_FALSE(loader.HasResource("Test/Thing"));
    EXPECT_EQ(loader.Progress(), 0.0f);
    Resources::UnregisterTemplate("Test/Thing");
}

TEST(GroupLoader, ASecondRequestWhileLoadingGetsTheSameResult) {
    AssetsFixture f;
    GroupLoader& loader = GroupLoader::Instance();
    // Uncached and cached first requests, a file and a missing name: every later
    // request made while the first is in flight hears the same answer.
    struct Case { const char* name; bool cache; };
    for (Case c : {Case{"Sounds/UI/Click", false}, Case{"Textures/Icons/Gold", true}, Case{"Data/NoSuchThing", false}}) {
        loader.Cleanup();
        std::optional<LoadedResource> first;
        std::vector<LoadedResource> later;
        loader.LoadResource(c.name, [&](const LoadedResource& r, GameObject*) { first = r; }, c.cache, false, nullptr);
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
