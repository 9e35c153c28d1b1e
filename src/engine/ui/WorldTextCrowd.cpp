#include "engine/ui/WorldTextCrowd.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/WorldText.h"

namespace engine::ui {

void WorldTextCrowd::Report(WorldText& label, float x, float y, float halfWidth, float halfHeight, float distance) {
    _entries.push_back({Ref<WorldText>(&label), x, y, halfWidth, halfHeight, distance});
}

void WorldTextCrowd::EndFrame() {
    std::sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) { return a.distance < b.distance; });
    // Nearest first: a label is crowded when it overlaps one already kept clear.
    for (size_t i = 0; i < _entries.size(); ++i) {
        const Entry& e = _entries[i];
        bool crowded = false;
        for (size_t j = 0; j < i && !crowded; ++j) {
            const Entry& n = _entries[j];
            if (n.hw <= 0.0f) continue;  // itself crowded: it does not hide others
            crowded = std::fabs(e.x - n.x) < (e.hw + n.hw) * 0.9f && std::fabs(e.y - n.y) < (e.hh + n.hh) * 0.9f;
        }
        if (WorldText* label = e.label.Get()) label->SetCrowdAlpha(crowded ? crowdedAlpha : 1.0f);
        if (crowded) _entries[i].hw = 0.0f;
    }
    _entries.clear();
}

}  // namespace engine::ui
