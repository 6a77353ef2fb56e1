// The reference server that requires replays, and signed submissions that carry them.
#pragma once

#include <nlohmann/json.hpp>

#include "ServerFixture.h"
#include "tests/tools/ScoringSeed.h"

namespace server_test {

// The server with replays required and the game's tuning.
class ReplayServerTest : public ServerTest {
  protected:
    void SetUp() override {
        ServerTest::SetUp();
        options.requireReplay = true;
    }
    // A signed submission of `score` with the replay (and any extra members).
    static nlohmann::json SignedReplay(const Player& p, const nlohmann::json& replay, int64_t score,
                                       const nlohmann::json& extra = nlohmann::json::object()) {
        nlohmann::json r = {{"_playerId", p.id}, {"_score", score}, {"_replay", replay}};
        for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
        RecordSignature::Sign(r, p.secret, RecordSignature::NowSeconds());
        return r;
    }
    static nlohmann::json SignedReplay(const Player& p, const Replay& replay,
                                       const nlohmann::json& extra = nlohmann::json::object()) {
        return SignedReplay(p, replay.ToJson(), replay.score, extra);
    }
};

}  // namespace server_test
