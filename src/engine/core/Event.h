#pragma once
/// Multicast callback list. Subscribing returns a token to unsubscribe with;
/// unsubscribing (or subscribing) while the event is being raised is safe: a
/// callback removed during a raise is not called afterwards, one added during a
/// raise is first called by the next raise. Raising with no subscriber does nothing.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// Identifies one subscription; 0 is "none".
using EventToken = uint64_t;

template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    EventToken Subscribe(Callback callback) {
        const EventToken token = ++_nextToken;
        _entries.push_back({token, std::move(callback)});
        return token;
    }
    /// Removes a subscription; unknown or 0 tokens are ignored.
    void Unsubscribe(EventToken token) {
        for (auto& e : _entries)
            if (e.token == token) {
                e.token = 0;
                _dirty = true;
            }
        if (_raising == 0) Compact();
    }
    void Clear() {
        for (auto& e : _entries) e.token = 0;
        _dirty = true;
        if (_raising == 0) Compact();
    }
    /// Calls every subscriber in subscription order.
    void Raise(Args... args) {
        if (_entries.empty()) return;
        ++_raising;
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            if (_entries[i].token == 0) continue;
            // Copy: the callback may unsubscribe itself and the vector may grow.
            Callback cb = _entries[i].callback;
            cb(args...);
        }
        if (--_raising == 0) Compact();
    }
    bool HasSubscribers() const {
        for (auto& e : _entries)
            if (e.token != 0) return true;
        return false;
    }
    size_t SubscriberCount() const {
        size_t n = 0;
        for (auto& e : _entries) n += e.token != 0;
        return n;
    }

private:
    struct Entry {
        EventToken token;
        Callback callback;
    };
    void Compact() {
        if (!_dirty) return;
        std::erase_if(_entries, [](const Entry& e) { return e.token == 0; });
        _dirty = false;
    }
    std::vector<Entry> _entries;
    EventToken _nextToken = 0;
    int _raising = 0;
    bool _dirty = false;
};

}  // namespace engine
