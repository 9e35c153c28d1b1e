#pragma once
/// List helpers.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Core.h"

namespace game {

class ArrayTools {
public:
    /// Fair in-place shuffle (Fisher-Yates) with the game's random generator:
    /// for each i from 0 to n-2, swap element i with a uniform j in [i, n-1].
    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i + 1 < n; ++i) {
            const int j = engine::Random::Range(i, n);  // max excluded: j in [i, n-1]
            if (j != i) std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
    }

    /// Moves the value under `fromKey` to `toKey` (replacing any value there).
    /// A missing `fromKey` is an error: one log line, false, nothing changes.
    template <typename Map>
    static bool RenameKey(Map& dic, const typename Map::key_type& fromKey, const typename Map::key_type& toKey) {
        auto it = dic.find(fromKey);
        if (it == dic.end()) return engine::Log::Fail(false, "RenameKey: the key to rename is missing");
        auto value = std::move(it->second);
        dic.erase(it);
        dic.insert_or_assign(toKey, std::move(value));
        return true;
    }
};

}  // namespace game
