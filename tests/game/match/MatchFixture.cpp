/*
 * Switches the asset root, saving the old one first so the fixture's destructor can restore it.
 */
#include "game/match/MatchFixture.h"

#include "engine/resources/Resources.h"

std::string MatchFixture::SwapAssetRoot(const std::string& root) {
    std::string previous = engine::Resources::Root();
    engine::Resources::SetRoot(root);
    return previous;
}
