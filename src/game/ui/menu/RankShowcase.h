#pragma once
/// A developer aid for looking at the rank table in a real window. With the
/// environment variable FLATFACE_RANK_SHOTS=<prefix> the game adds it at start
/// (run it with a throwaway --data-dir: it changes the save). In the menu it
/// gives the human ladder 50 experience, shows the menu again (the reached
/// ranks pay) and opens the player panel twice, writing <prefix>-table.png on
/// the second opening (no celebration); then it raises the experience past the
/// next named rank and writes <prefix>-newrank.png with the celebration on.
#include <string>

#include "engine/core/Core.h"

namespace game {

class RankShowcase : public engine::Component {
public:
    /// Adds the showcase to a new object when the environment asks for it.
    static void AttachIfAsked();

    std::string prefix;
    void Update() override;

private:
    void Shoot(const std::string& moment);
    void BackToPlayerPanel(int experience);
    float _clock = 0.0f;
    int _step = 0;
};

}  // namespace game
