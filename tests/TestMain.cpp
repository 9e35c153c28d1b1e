// Test entry point: silent audio device for OpenAL, and for every test the saved data
// of a fresh launch (a saved state of its own, an empty preference store, no save pair
// chosen): what one test keeps in memory, the next never sees. Then every test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "game/data/PlayerPrefs.h"
#include "game/data/Saves.h"

namespace {
class FreshSavedState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        game::PlayerPrefs::Reset();
        _state = std::make_unique<game::OwnedSavedState>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { _state.reset(); }
    std::unique_ptr<game::OwnedSavedState> _state;
};
}  // namespace

int main(int argc, char** argv) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSavedState());
    return RUN_ALL_TESTS();
}
