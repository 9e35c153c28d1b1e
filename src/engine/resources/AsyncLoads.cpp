// Asynchronous loads: one worker thread reads and decodes files; finished loads
// wait in a list until the main thread delivers them (every frame through a
// scene system, or PumpCompletions).
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

using Completion = std::function<void()>;
using Job = std::function<Completion()>;

// Runs jobs one at a time on its own thread. A job does the slow part and returns a Completion,
// which waits in _done until Pump runs it on the calling thread. _mutex guards both queues, _busy
// and _stop; _pending is atomic so that it can be read without the lock.
class Worker {
public:
    ~Worker() {
        {
            std::lock_guard lock(_mutex);
            // Set under the lock so that the thread cannot check its wait condition, miss the
            // change and then sleep through the notification.
            _stop = true;
        }
        _wake.notify_all();
        // Waits for a job that is already running; jobs still queued are dropped, because Run
        // tests _stop before taking the next one.
        if (_thread.joinable()) _thread.join();
    }
    void Push(Job job) {
        {
            std::lock_guard lock(_mutex);
            _jobs.push_back(std::move(job));
            ++_pending;
            // The thread starts with the first job, so a program that never loads asynchronously
            // has none.
            if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
        }
        _wake.notify_one();
    }
    int Pump() {
        std::deque<Completion> ready;
        {
            std::lock_guard lock(_mutex);
            // Taking the whole list lets the completions run without the lock, so a callback may
            // start another load. Whatever finishes meanwhile waits for the next Pump.
            ready.swap(_done);
        }
        for (auto& c : ready) {
            c();
            // Lowered after the callback, so a load counts as pending from Push until its callback
            // has returned.
            --_pending;
        }
        return int(ready.size());
    }
    int Pending() const { return _pending.load(); }
    void WaitIdle() {
        std::unique_lock lock(_mutex);
        // Idle means that nothing is queued or running; completions may still be waiting in _done,
        // so a caller that needs its callbacks has to pump afterwards.
        _idle.wait(lock, [&] { return _jobs.empty() && !_busy; });
    }

private:
    void Run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [&] { return _stop || !_jobs.empty(); });
                if (_stop) return;
                job = std::move(_jobs.front());
                _jobs.pop_front();
                // Set under the same lock as the pop, so WaitIdle cannot see an empty queue while
                // the job just taken goes unnoticed.
                _busy = true;
            }
            // Runs unlocked, so Push and Pump do not wait for file reading or decoding.
            Completion c = job();
            {
                std::lock_guard lock(_mutex);
                _done.push_back(std::move(c));
                _busy = false;
            }
            _idle.notify_all();
        }
    }
    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    std::deque<Job> _jobs;
    std::deque<Completion> _done;
    std::thread _thread;
    std::atomic<int> _pending{0};
    bool _busy = false;
    bool _stop = false;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

// Delivers finished loads on the main thread once per frame.
class ResourceCompletionSystem : public SceneSystem {
public:
    int Order() const override { return SystemOrder::ResourceCompletions; }
    void AfterUpdate() override { Resources::PumpCompletions(); }
};

void EnsurePump() {
    // With no current scene nothing is installed, and completions wait until PumpCompletions is
    // called directly.
    if (Scene* s = Scene::Current()) s->System<ResourceCompletionSystem>();
}

}  // namespace

void Resources::LoadBundleItemAsync(const std::string& bundle, const std::string& name,
                                    std::function<void(std::shared_ptr<const BundleItem>, LoadStatus)> done) {
    EnsurePump();
    // The names are captured by value because the job runs after this call has returned.
    TheWorker().Push([bundle, name, done = std::move(done)]() -> Completion {
        auto item = LoadBundleItem(bundle, name);
        const LoadStatus status = item ? LoadStatus::Loaded : LoadStatus::Damaged;
        return [item, status, done] { if (done) done(item, status); };
    });
}

void Resources::LoadAsync(const std::string& name, const std::string& extension, std::function<void(LoadStatus)> done) {
    EnsurePump();
    TheWorker().Push([name, extension, done = std::move(done)]() -> Completion {
        std::string path;
        LoadStatus status = LoadStatus::Loaded;
        if (!ResolvePath(name, extension, path)) status = LoadStatus::Refused;
        else if (std::error_code ec; !std::filesystem::is_regular_file(path, ec)) status = LoadStatus::Missing;
        else {
            // Only success is passed on, not the loaded object. An extension that no branch
            // handles leaves this false and is reported as Damaged.
            bool ok = false;
            if (extension == ".png") ok = LoadTexture(name) != nullptr;
            else if (extension == ".mesh") ok = LoadModel(name) != nullptr;
            else if (extension == ".ogg" || extension == ".wav") ok = LoadClip(name) != nullptr;
            else if (extension == ".json") ok = LoadJson(name) != nullptr;
            status = ok ? LoadStatus::Loaded : LoadStatus::Damaged;
        }
        if (status == LoadStatus::Missing) Log::Errorf("Resources: missing file {0}", path);
        return [status, done] { if (done) done(status); };
    });
}

int Resources::PumpCompletions() { return TheWorker().Pump(); }
int Resources::PendingLoads() { return TheWorker().Pending(); }
void Resources::WaitForWorker() { TheWorker().WaitIdle(); }

}  // namespace engine
