#pragma once
/// The game's static event hub, one nested class per topic.
///
/// Quests::OnTaskComplete carries quest progress from everywhere in the game to
/// the quests window. It is assigned, not subscribed: it has exactly one
/// listener (the interface assigns the quests window's handler when it
/// starts). Raisers go through Quests::Raise, which skips the call when no
/// listener is assigned.
#include <any>
#include <functional>

#include "game/data/Enums.h"

namespace game {

struct Actions {
    struct Quests {
        /// kind: what happened; value: the kind's argument (a PlayerType, a
        /// SocialType, ...; empty when the kind has none).
        using Handler = std::function<void(QuestType kind, const std::any& value)>;
        static inline Handler OnTaskComplete;
        /// Calls the listener if one is assigned.
        static void Raise(QuestType kind, const std::any& value = {}) {
            if (OnTaskComplete) OnTaskComplete(kind, value);
        }
    };
};

}  // namespace game
