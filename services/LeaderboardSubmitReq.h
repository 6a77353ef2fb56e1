// The leaderboard's request record: this install's player id, the score of
// the game just played and its replay (the server plays it again and keeps
// the score it reaches), for a daily challenge the day it was dealt, all
// signed with the player's secret when written (time stamp, nonce and MAC;
// the secret itself is never written).
#pragma once

#include <cstdint>
#include <string>

#include "network/JsonMember.h"
#include "network/RecordSignature.h"
#include "network/ReqParam.h"

class LeaderboardSubmitReq : public ReqParam {
    QD_RECORD(LeaderboardSubmitReq)
  public:
    void ToJson(nlohmann::json& j) const override {
        ReqParam::ToJson(j);
        j["_playerId"] = _playerId;
        j["_score"] = _score;
        if (!_replay.is_null()) j["_replay"] = _replay;
        if (!_daily.empty()) j["_daily"] = _daily;
        // Signed last, over everything above, each time it is written.
        if (!_secret.empty()) RecordSignature::Sign(j, _secret, RecordSignature::NowSeconds());
    }
    void FromJson(const nlohmann::json& j) override {
        ReqParam::FromJson(j);
        json_member::Read(j, "_playerId", _playerId);
        json_member::Read(j, "_score", _score);
        json_member::Read(j, "_daily", _daily);
        if (auto it = j.find("_replay"); it != j.end() && it->is_object()) _replay = *it;
    }
    using WWWParam::ToJson;

    std::string _playerId;
    int64_t _score = 0;
    nlohmann::json _replay;  // null: none
    std::string _daily;      // "YYYY-MM-DD" of a daily challenge; empty: the main board
    std::string _secret;     // not part of the record
};
