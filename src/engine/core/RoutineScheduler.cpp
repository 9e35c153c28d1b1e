/*
 * Runs coroutines as entries that a frame tick resumes once their wait is over. Start gives an
 * entry a handle slot and resumes it at once; the awaitables it meets call SetWait, which records
 * the innermost frame and its wait on the entry that g_current points to. The ticks compare that
 * wait with the frame number or the clocks and pass ready entries to Resume, which ends them
 * through Finish when the root is done or a stop was requested. Finished entries stay listed until
 * Compact, which runs only while no tick is walking the list.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

struct RoutineScheduler::Entry {
    Routine root;
    coro::coroutine_handle<> leaf;
    ObjectId owner;
    uint32_t slot = 0;
    uint32_t generation = 0;
    detail::WaitKind wait = detail::WaitKind::None;
    // Deadline in seconds for the two time waits, frame number of the await for next-frame and
    // predicate waits, unused for the end of the frame.
    double waitValue = 0.0;
    std::function<bool()> pred;
    bool running = false;
    // Set instead of finishing while the routine is on the call stack, because Finish destroys the
    // frames it is executing in; Resume acts on it once control is back.
    bool stopRequested = false;
    bool finished = false;
};

namespace {
// The entry being resumed; awaitables record their wait on it.
thread_local RoutineScheduler::Entry* g_current = nullptr;
}  // namespace

void detail::SetWait(coro::coroutine_handle<> leaf, WaitKind kind, double value, std::function<bool()> pred) {
    RoutineScheduler::Entry* e = g_current;
    if (!e) {
        Log::Error("Routine: a wait was awaited outside a started routine");
        std::abort();
    }
    e->leaf = leaf;
    e->wait = kind;
    e->waitValue = value;
    e->pred = std::move(pred);
}

void Routine::promise_type::unhandled_exception() const noexcept {
    Log::Error("Routine: an exception escaped a routine");
    std::abort();
}

coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (auto parent = h.promise().continuation) {
        if (g_current) {
            // The parent goes on inside the same Resume call, so it is the leaf again until its
            // next wait or child changes that.
            g_current->leaf = parent;
            g_current->wait = detail::WaitKind::None;
        }
        return parent;
    }
    // A root has no parent: control falls back to Resume, which sees the root done and finishes
    // the entry.
    return coro::noop_coroutine();
}

coro::coroutine_handle<> Routine::ChildAwaiter::await_suspend(coro::coroutine_handle<> parent) noexcept {
    child.promise().continuation = parent;
    if (g_current) g_current->leaf = child;
    return child;
}

void Seconds::await_suspend(coro::coroutine_handle<> h) const {
    // Stored as an absolute time: 0.5 seconds awaited at time 2.0 gives 2.5, and the first tick at
    // or past 2.5 resumes.
    detail::SetWait(h, detail::WaitKind::ScaledTime, Time::time + double(seconds));
}
void RealSeconds::await_suspend(coro::coroutine_handle<> h) const {
    detail::SetWait(h, detail::WaitKind::RealTime, Time::realtimeSinceStartup + double(seconds));
}
void NextFrame::await_suspend(coro::coroutine_handle<> h) const {
    detail::SetWait(h, detail::WaitKind::NextFrame, double(Time::frameCount));
}
void EndOfFrame::await_suspend(coro::coroutine_handle<> h) const {
    detail::SetWait(h, detail::WaitKind::EndOfFrame, 0.0);
}
void Until::await_suspend(coro::coroutine_handle<> h) {
    detail::SetWait(h, detail::WaitKind::Predicate, double(Time::frameCount), std::move(pred));
}
void While::await_suspend(coro::coroutine_handle<> h) {
    auto p = std::move(pred);
    detail::SetWait(h, detail::WaitKind::Predicate, double(Time::frameCount), [p] { return !p(); });
}

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(ObjectId owner, Routine routine) {
    if (!routine.Valid() || routine.Done()) return {};
    auto e = std::make_unique<Entry>();
    e->leaf = routine._handle;
    e->root = std::move(routine);
    e->owner = owner;
    if (_freeSlots.empty()) {
        e->slot = uint32_t(_generations.size());
        _generations.push_back(1);
        _slotEntries.push_back(nullptr);
    } else {
        e->slot = _freeSlots.back();
        _freeSlots.pop_back();
    }
    e->generation = _generations[e->slot];
    _slotEntries[e->slot] = e.get();
    Entry& ref = *e;
    _entries.push_back(std::move(e));
    Resume(ref);
    // Finish has already freed the slot here, so a handle to it would be stale.
    if (ref.finished) return {};
    return {ref.slot, ref.generation};
}

void RoutineScheduler::Resume(Entry& e) {
    if (e.finished || e.stopRequested) return;
    // A routine may start another from its body, so Resume nests; the outer entry must be current
    // again when the inner one returns.
    Entry* previous = g_current;
    g_current = &e;
    e.running = true;
    e.wait = detail::WaitKind::None;
    e.pred = nullptr;
    e.leaf.resume();
    e.running = false;
    g_current = previous;
    if (e.root.Done() || e.stopRequested) Finish(e);
}

void RoutineScheduler::Finish(Entry& e) {
    if (e.finished) return;
    e.finished = true;
    e.root = Routine();  // destroys the frames (and any awaited child)
    e.pred = nullptr;
    // The new generation makes old handles fail IsRunning even after the slot is reused: handle
    // {3, 1} stops matching once slot 3 is at 2. Wrapping skips 0, so no slot has generation 0.
    if (++_generations[e.slot] == 0) _generations[e.slot] = 1;
    _slotEntries[e.slot] = nullptr;
    _freeSlots.push_back(e.slot);
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (!IsRunning(h)) return;
    Entry* e = _slotEntries[h.index];
    if (!e) return;
    if (e->running) e->stopRequested = true;
    else Finish(*e);
}

void RoutineScheduler::StopAll(ObjectId owner) {
    for (auto& e : _entries) {
        if (e->owner != owner || e->finished) continue;
        if (e->running) e->stopRequested = true;
        else Finish(*e);
    }
    if (_ticking == 0) Compact();
}

void RoutineScheduler::Clear() {
    for (auto& e : _entries) {
        if (e->running) e->stopRequested = true;
        else Finish(*e);
    }
    if (_ticking == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    if (!h || h.index >= _generations.size()) return false;
    return _generations[h.index] == h.generation;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& e : _entries) n += !e->finished;
    return n;
}

void RoutineScheduler::TickUpdate(int64_t frame, double scaledTime, double realTime) {
    ++_ticking;
    const size_t count = _entries.size();  // routines started during the tick wait for the next
    for (size_t i = 0; i < count; ++i) {
        // Entries live on the heap, so this reference holds even when a resumed routine starts
        // others and _entries grows.
        Entry& e = *_entries[i];
        if (e.finished || e.running) continue;
        bool ready = false;
        switch (e.wait) {
            case detail::WaitKind::ScaledTime: ready = scaledTime >= e.waitValue; break;
            case detail::WaitKind::RealTime: ready = realTime >= e.waitValue; break;
            // Strictly greater: a wait made in frame 10 stays closed in the tick of frame 10 and
            // opens in frame 11. Predicates follow the same rule, so they are first tested one
            // frame after the await.
            case detail::WaitKind::NextFrame: ready = double(frame) > e.waitValue; break;
            case detail::WaitKind::Predicate: ready = double(frame) > e.waitValue && e.pred && e.pred(); break;
            case detail::WaitKind::EndOfFrame:
            case detail::WaitKind::None: break;
        }
        if (ready) Resume(*_entries[i]);
    }
    if (--_ticking == 0) Compact();
}

void RoutineScheduler::TickEndOfFrame() {
    ++_ticking;
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *_entries[i];
        // A routine that awaits the end of the frame again has already been passed by the index,
        // so it waits for the next call.
        if (!e.finished && !e.running && e.wait == detail::WaitKind::EndOfFrame) Resume(e);
    }
    if (--_ticking == 0) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return e->finished; });
}

}  // namespace engine
