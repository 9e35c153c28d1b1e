#pragma once
/// Runs the routines of one scene. Each started routine is an entry owned by a
/// component; the entry tracks the innermost frame (a routine awaiting another)
/// and what it waits for. The scene ticks it twice a frame: after Update (time,
/// next-frame and predicate waits) and at the end of the frame.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    /// Takes the routine, runs it to its first wait and returns its handle
    /// (empty if it already ended).
    RoutineHandle Start(ObjectId owner, Routine routine);
    /// Stops one routine; a routine may stop itself (it ends at its next wait).
    void Stop(RoutineHandle handle);
    /// Stops every routine of an owner.
    void StopAll(ObjectId owner);
    /// Stops everything (scene teardown).
    void Clear();
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    /// Resumes routines whose time, next-frame or predicate wait is over.
    void TickUpdate(int64_t frame, double scaledTime, double realTime);
    /// Resumes routines waiting for the end of the frame.
    void TickEndOfFrame();

    struct Entry;

private:
    void Resume(Entry& e);
    void Finish(Entry& e);
    void Compact();
    std::vector<std::unique_ptr<Entry>> _entries;
    // Handle slots: the generation of each slot's current life, its entry, the free ones.
    std::vector<uint32_t> _generations;
    std::vector<Entry*> _slotEntries;
    std::vector<uint32_t> _freeSlots;
    int _ticking = 0;
};

}  // namespace engine
