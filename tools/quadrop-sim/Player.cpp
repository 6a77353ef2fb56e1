/*
 * Turns a player's name into a new player object and lists the names it knows.
 */
#include "tools/quadrop-sim/Player.h"

#include "tools/quadrop-sim/CautiousPlayer.h"
#include "tools/quadrop-sim/GreedyPlayer.h"
#include "tools/quadrop-sim/LookaheadPlayer.h"
#include "tools/quadrop-sim/RandomPlayer.h"

// The new player's generator has its default seed until Reset is called.
std::unique_ptr<Player> Player::Make(const std::string& name) {
    if (name == "random") return std::make_unique<RandomPlayer>();
    if (name == "greedy") return std::make_unique<GreedyPlayer>();
    if (name == "lookahead") return std::make_unique<LookaheadPlayer>();
    if (name == "cautious") return std::make_unique<CautiousPlayer>();
    return nullptr;
}

const std::vector<std::string>& Player::Names() {
    // Has to be kept in step with the names Make compares against.
    static const std::vector<std::string> names = {"random", "greedy", "lookahead", "cautious"};
    return names;
}
