/*
 * Keeps a table of named requests and fills it in the background. LoadGroup passes its items one
 * by one to LoadResource, which sends a template or a missing name through a one-frame routine and
 * a content file through Resources::LoadAsync. Both paths end in Complete, which stores the
 * result, calls the callbacks and adds the item's share to the progress. WaitGroup polls the table
 * and reports the group once no entry is pending.
 */
#include "game/shell/GroupLoader.h"

#include <algorithm>
#include <filesystem>

namespace game {

using namespace engine;

namespace {
/// Hosts the loader's routines in the current scene.
class GroupLoaderRunner : public Component {};

struct AssetKind {
    const char* extension;
};
// Tried in this order, so a name that exists both as .png and as .json loads as the picture. Each
// extension listed here needs a branch in FillFromCache, or its files would complete as missing.
constexpr AssetKind Kinds[] = {{".png"}, {".mesh"}, {".ogg"}, {".wav"}, {".json"}};

/// The extension of the content file with that resource name, or empty.
std::string FindExtension(const std::string& name) {
    for (const AssetKind& k : Kinds) {
        std::string path;
        if (!Resources::ResolvePath(name, k.extension, path)) return {};
        std::error_code ec;
        // The error_code overload does not throw; a file system error simply counts as "not
        // there".
        if (std::filesystem::exists(path, ec)) return k.extension;
    }
    return {};
}

// The extension picks the one field to fill. The outcome is judged by whether that field holds an
// asset, not by the status LoadAsync reports.
void FillFromCache(LoadedResource& r, const std::string& ext) {
    if (ext == ".png") r.Texture = Resources::LoadTexture(r.Name);
    else if (ext == ".mesh") r.Model = Resources::LoadModel(r.Name);
    else if (ext == ".ogg" || ext == ".wav") r.Sound = Resources::LoadClip(r.Name);
    else if (ext == ".json") r.Json = Resources::LoadJson(r.Name);
    r.Missing = !r.Texture && !r.Model && !r.Sound && !r.Json;
}
}  // namespace

GroupLoader& GroupLoader::Instance() {
    static GroupLoader loader;
    return loader;
}

// Routines need a component to run on and the loader is none, so a host object is created on first
// use and again whenever the reference is empty.
Component& GroupLoader::Runner() {
    if (!_runner) _runner.Reset(GameObject::Create("GroupLoader")->AddComponent<GroupLoaderRunner>());
    return *_runner.Get();
}

double GroupLoader::Elapsed() const {
    // A start time still at its default value means that no group ran since launch or the last
    // Cleanup.
    if (_start == std::chrono::steady_clock::time_point{}) return 0.0;
    const auto end = _running ? std::chrono::steady_clock::now() : _stop;
    return std::chrono::duration<double>(end - _start).count();
}

// The pointer leads into the table's vector: use it at once, since adding or erasing an entry can
// invalidate it.
const GroupLoader::LoadingResource* GroupLoader::GetResource(const std::string& name) const {
    for (const auto& r : _resources)
        if (r.Name == name) return &r;
    return nullptr;
}

// An entry requested without CacheResult leaves the table after its callbacks, so this turns false
// again for it.
bool GroupLoader::IsDone(const std::string& name) const {
    const LoadingResource* r = GetResource(name);
    return r && r->Result;
}

// Covers the whole table, so a group also waits for single requests that are still pending. An
// empty table counts as done.
bool GroupLoader::IsAllDone() const {
    return std::all_of(_resources.begin(), _resources.end(), [](const LoadingResource& r) { return bool(r.Result); });
}

// Loads already under way are not cancelled; when they arrive, Complete finds no pending entry and
// drops them.
void GroupLoader::Cleanup() {
    _resources.clear();
    _start = _stop = {};
    _running = false;
    _progress = 0.0f;
    _numResources = 0;
    _loading = false;
}

void GroupLoader::LoadResource(const std::string& name, ResourceCallback callback, bool cacheResult,
                               bool instantiateResult, Transform* transform) {
    // A lone request outside a group counts as a group of one.
    const float share = 1.0f / float(std::max(1, _numResources));
    if (auto existing = std::find_if(_resources.begin(), _resources.end(),
                                     [&](const LoadingResource& r) { return r.Name == name; });
        existing != _resources.end()) {
        // A repeated name gets its share here because Complete adds only one per entry. For the
        // group a, a, b the second a adds 1/3 now, and a and b add 1/3 each on arrival, which
        // makes 1.
        _progress += share;
        // Loaded and kept: answer on the next frame; still loading: answer with the first request.
        if (existing->Result) Runner().StartRoutine(AnswerNextFrame(existing->Result, std::move(callback)));
        else existing->Waiters.push_back(std::move(callback));
        return;
    }
    LoadingResource entry;
    entry.Name = name;
    entry.CacheResult = cacheResult;
    entry.InstantiateResult = instantiateResult;
    entry.FinishCallback = std::move(callback);
    entry.Transform.Reset(transform);
    // The entry has to be in the table before the load starts, since Complete looks it up by name.
    _resources.push_back(std::move(entry));

    auto result = std::make_shared<LoadedResource>();
    result->Name = name;
    // Templates need no file; a missing name completes as missing. Both answer
    // on the next frame, as a background load would.
    auto completeNextFrame = [](GroupLoader* self, std::shared_ptr<LoadedResource> r) -> Routine {
        // The loader and the result come in as parameters, which the coroutine keeps; captures
        // would be gone with the local lambda by the time it resumes.
        co_await NextFrame();
        self->Complete(r->Name, r);
    };
    // Checked before the files, so a template wins over a content file of the same name.
    if (Resources::HasTemplate(name)) {
        result->IsTemplate = true;
        Runner().StartRoutine(completeNextFrame(this, result));
        return;
    }
    const std::string ext = FindExtension(name);
    if (ext.empty()) {
        Log::Error("GroupLoader: no resource named " + name);
        result->Missing = true;
        Runner().StartRoutine(completeNextFrame(this, result));
        return;
    }
    Resources::LoadAsync(name, ext, [this, result, ext](LoadStatus) {
        FillFromCache(*result, ext);
        Complete(result->Name, result);
    });
}

void GroupLoader::Complete(const std::string& name, std::shared_ptr<LoadedResource> result) {
    auto it = std::find_if(_resources.begin(), _resources.end(),
                           [&](const LoadingResource& r) { return r.Name == name && !r.Result; });
    if (it == _resources.end()) return;  // cleaned up meanwhile
    GameObject* instance = nullptr;
    // Only templates can be instantiated; for other kinds the callback gets nullptr even if an
    // instance was asked for.
    if (it->InstantiateResult && result->IsTemplate) instance = Resources::Instantiate(name, it->Transform.Get());
    // The callbacks are taken out of the entry first: one of them may request more resources or
    // call Cleanup, after which `it` is no longer valid.
    ResourceCallback callback = it->FinishCallback;
    std::vector<ResourceCallback> waiters = std::move(it->Waiters);
    it->Waiters.clear();
    // Set before the callbacks run, so that a request for the same name made inside one is
    // answered as loaded instead of joining a list that was already emptied.
    it->Result = result;
    const bool keep = it->CacheResult;
    if (callback) callback(*result, instance);
    for (auto& waiter : waiters)
        if (waiter) waiter(*result, nullptr);
    if (!keep) {
        // Searched anew because the callbacks may have changed the table. Comparing the result as
        // well spares a newer entry of the same name.
        auto again = std::find_if(_resources.begin(), _resources.end(),
                                  [&](const LoadingResource& r) { return r.Name == name && r.Result == result; });
        if (again != _resources.end()) _resources.erase(again);
    }
    _progress += 1.0f / float(std::max(1, _numResources));
}

// Holding the result by shared pointer keeps it alive even if its entry is removed before the next
// frame.
Routine GroupLoader::AnswerNextFrame(std::shared_ptr<const LoadedResource> result, ResourceCallback callback) {
    co_await NextFrame();
    if (callback) callback(*result, nullptr);
}

void GroupLoader::LoadResources(const std::vector<std::string>& names, std::function<void()> finishCallback) {
    std::vector<Resource> group;
    for (const auto& n : names) group.push_back({n, false, nullptr, false, nullptr});
    LoadGroup(group, std::move(finishCallback), 0.1f);
}

void GroupLoader::LoadResources(const std::vector<Resource>& group, std::function<void()> finishCallback) {
    LoadGroup(group, std::move(finishCallback), 0.075f);
}

void GroupLoader::LoadGroup(const std::vector<Resource>& group, std::function<void()> finishCallback,
                            float pollSeconds) {
    // A group requested while another one loads is dropped together with its callback.
    if (_loading) return;
    _loading = true;
    _finishCallback = std::move(finishCallback);
    // Must be set before the requests below, which compute their share of the progress from it.
    _numResources = int(group.size());
    _start = std::chrono::steady_clock::now();
    _running = true;
    for (const auto& r : group) LoadResource(r.Name, r.FinishCallback, r.CacheResult, r.InstantiateResult, r.Transform);
    Runner().StartRoutine(WaitGroup(pollSeconds));
}

Routine GroupLoader::WaitGroup(float pollSeconds) {
    while (!IsAllDone()) co_await RealSeconds(pollSeconds);
    _stop = std::chrono::steady_clock::now();
    // Cleared before the callback, so that it can start the next group itself.
    _running = false;
    _loading = false;
    if (auto callback = std::move(_finishCallback)) {
        // A moved-from std::function has no specified content, so it is emptied by hand, and
        // before the call, so that a group started inside keeps its own callback.
        _finishCallback = nullptr;
        callback();
        StaticFinishCallback.Raise();
    }
}

}  // namespace game
