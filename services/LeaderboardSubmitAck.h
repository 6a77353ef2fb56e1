// The leaderboard's answer: the player's rank (1 = best) among the players
// on the board, after the submitted score.
#pragma once

#include <cstdint>

#include "network/AckParam.h"
#include "network/JsonMember.h"

class LeaderboardSubmitAck : public AckParam {
    QD_RECORD(LeaderboardSubmitAck)
  public:
    void ToJson(nlohmann::json& j) const override {
        AckParam::ToJson(j);
        j["_rank"] = _rank;
        j["_playerCount"] = _playerCount;
    }
    void FromJson(const nlohmann::json& j) override {
        AckParam::FromJson(j);
        json_member::Read(j, "_rank", _rank);
        json_member::Read(j, "_playerCount", _playerCount);
    }
    using WWWParam::ToJson;

    int64_t _rank = 0;
    int64_t _playerCount = 0;
};
