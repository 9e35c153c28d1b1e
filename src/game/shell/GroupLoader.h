#pragma once
/// Loads named resources in the background and tells when a whole group has
/// arrived, with overall progress. A name is either a registered template
/// ("Prefabs/...") or a content file by resource name (picture, model, sound or
/// JSON). Callbacks always run on the main thread. One group loads at a time.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/resources/Resources.h"

namespace game {

/// What a load produced. `Missing` is set when nothing of that name exists
/// (the entry still completes, so a group never waits forever on it).
struct LoadedResource {
    std::string Name;
    bool IsTemplate = false;
    bool Missing = false;
    std::shared_ptr<const engine::TextureAsset> Texture;
    std::shared_ptr<const engine::ModelData> Model;
    std::shared_ptr<const engine::AudioClip> Sound;
    std::shared_ptr<const nlohmann::json> Json;
};

class GroupLoader {
public:
    /// The loaded resource, and the instance made from it when the request asked
    /// for one (nullptr otherwise).
    using ResourceCallback = std::function<void(const LoadedResource& result, engine::GameObject* instance)>;

    /// A request.
    struct Resource {
        std::string Name;
        bool CacheResult = false;
        ResourceCallback FinishCallback;
        bool InstantiateResult = false;
        engine::Transform* Transform = nullptr;
    };
    /// An entry of the loader's table.
    struct LoadingResource {
        std::string Name;
        std::shared_ptr<const LoadedResource> Result;  ///< empty until loaded
        bool CacheResult = false;
        bool InstantiateResult = false;
        ResourceCallback FinishCallback;
        engine::Ref<engine::Transform> Transform;
        /// Later requests for the same name made while it loads; they hear the same result.
        std::vector<ResourceCallback> Waiters;
    };

    static GroupLoader& Instance();

    /// Called after every finished group.
    engine::Event<> StaticFinishCallback;

    float Progress() const { return _progress; }
    /// Seconds the current (or last) group took.
    double Elapsed() const;
    bool Loading() const { return _loading; }

    void LoadResources(const std::vector<std::string>& names, std::function<void()> finishCallback);
    void LoadResources(const std::vector<Resource>& group, std::function<void()> finishCallback);
    void LoadResource(const std::string& name, ResourceCallback finishCallback, bool cacheResult,
                      bool instantiateResult, engine::Transform* transform);

    const LoadingResource* GetResource(const std::string& name) const;
    bool HasResource(const std::string& name) const { return GetResource(name) != nullptr; }
    bool IsDone(const std::string& name) const;
    bool IsAllDone() const;
    /// Empties the table, restarts the stopwatch, progress 0, not loading.
    void Cleanup();

private:
    GroupLoader() = default;
    engine::Component& Runner();
    void LoadGroup(const std::vector<Resource>& group, std::function<void()> finishCallback, float pollSeconds);
    engine::Routine WaitGroup(float pollSeconds);
    engine::Routine AnswerNextFrame(std::shared_ptr<const LoadedResource> result, ResourceCallback callback);
    void Complete(const std::string& name, std::shared_ptr<LoadedResource> result);

    std::vector<LoadingResource> _resources;
    std::function<void()> _finishCallback;
    std::chrono::steady_clock::time_point _start{}, _stop{};
    bool _running = false;
    float _progress = 0.0f;
    int _numResources = 0;
    bool _loading = false;
    engine::Ref<engine::Component> _runner;
};

}  // namespace game
