// The board value plays the engine's game: the same seed and the same taps,
// items, continues and chances give the same cells, queue, counters and
// random stream after every action, on the whole engine (frame by frame at
// 1/60 s) and on the value. And where they do part, the comparison says where.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tools/quadrop-sim/FactorFields.h"
#include "tools/quadrop-sim/Lockstep.h"
#include "tools/quadrop-sim/Player.h"
#include "tools/quadrop-sim/SceneFactor.h"
#include "tools/quadrop-sim/SimGame.h"

namespace {

struct Setting {
    const char* name;
    SimSettings settings;
    std::vector<std::pair<std::string, std::string>> sets;
};

std::unique_ptr<SimGame> GameOf(const Setting& s) {
    auto game = std::make_unique<SimGame>(s.settings);
    std::string error;
    EXPECT_TRUE(SceneFactor::Load(SceneFactor::DefaultScene(), game->factor(), error)) << error;
    for (const auto& [key, value] : s.sets)
        EXPECT_TRUE(FactorFields::Set(game->factor(), key, value, error)) << error;
    return game;
}

TEST(Lockstep, TheBoardValuePlaysTheEnginesGameTapForTap) {
    SimSettings plain;
    SimSettings everything;
    everything.continues = 3;
    everything.items = true;
    everything.offers = true;
    const Setting settings[] = {
        {"plain", plain, {}},
        {"items, continues and chances",
         everything,
         {{"_itemRefreshScore", "0"},
          {"_itemMakeBigBlockScore", "0"},
          {"_itemBreakLockScore", "0"},
          {"_specialChanceRate", "0.5"}}},
    };
    for (const Setting& s : settings) {
        std::unique_ptr<SimGame> game = GameOf(s);
        for (const char* name : {"greedy", "cautious", "random"}) {
            std::unique_ptr<Player> player = Player::Make(name);
            for (unsigned seed = 1; seed <= 10; ++seed) {
                const LockstepReport r = Lockstep::Play(*game, seed, *player);
                EXPECT_TRUE(r.same()) << s.name << ", " << name << ", seed " << seed
                                      << ": parted after action " << r.parted << " (" << r.action << ")\n"
                                      << r.what << r.pictures;
                EXPECT_GT(r.actions, 10) << "a whole game";
                EXPECT_EQ(r.engineScore, r.valueScore);
            }
        }
    }
}

TEST(Lockstep, AFallThatEndsExactlyOnAFrameNoLongerPartsTheGames) {
    // At 1/60 s a one-row fall ends exactly as a frame ends, and rounding lands
    // the blocks near the bottom a frame before the others. The board's views
    // only show the value's result, so the game stays the value's.
    std::unique_ptr<SimGame> game = GameOf({"plain", SimSettings{}, {}});
    std::unique_ptr<Player> player = Player::Make("random");
    const LockstepReport r = Lockstep::Play(*game, 1252, *player);
    EXPECT_TRUE(r.same()) << "parted after action " << r.parted << " (" << r.action << ")\n" << r.what;
    EXPECT_EQ(r.engineScore, r.valueScore);
}

}  // namespace
