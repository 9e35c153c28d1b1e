#pragma once
/// One row of the leaderboard and of the scoreboard: a name and a score in the
/// participant's colour, with an outline that marks the local player.
#include <string>

#include "engine/ui/UI.h"

namespace game {

class LeaderboardItem : public engine::Component {
public:
    /// Builds a row (`width` x `height` canvas units) under `parent` and returns it.
    static LeaderboardItem* Create(engine::ui::RectTransform* parent, float width, float height);
    /// A separator row ("· · ·") of the same size.
    static engine::GameObject* CreateSeparator(engine::ui::RectTransform* parent, float width, float height);

    /// Name and colour (both labels take it, lifted where needed to keep a 4.5:1 contrast
    /// against the row); the score reads 0.
    void Set(const std::string& name, engine::Color color);
    /// Draws `score` and remembers it in ViewScore.
    void RedrawScore(int score);
    /// Marks the row as the local player's.
    void ShowPlayerOutline();
    bool OutlineShown() const;
    const std::string& Name() const;
    std::string ScoreText() const;

    /// The score last drawn.
    int ViewScore = 0;

private:
    void Recolor();
    engine::Color _color = engine::Color::White();
    engine::Ref<engine::ui::Text> _nameLabel;
    engine::Ref<engine::ui::Text> _scoreLabel;
    engine::Ref<engine::GameObject> _playerOutline;
};

}  // namespace game
