// The leaderboard's request record: this install's player id and the score
// of the game just played, signed with the player's secret when written
// (time stamp, nonce and MAC; the secret itself is never written).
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
        // Signed last, over everything above, each time it is written.
        if (!_secret.empty()) RecordSignature::Sign(j, _secret, RecordSignature::NowSeconds());
    }
    void FromJson(const nlohmann::json& j) override {
        ReqParam::FromJson(j);
        json_member::Read(j, "_playerId", _playerId);
        json_member::Read(j, "_score", _score);
    }
    using WWWParam::ToJson;

    std::string _playerId;
    int64_t _score = 0;
    std::string _secret;  // not part of the record
};
