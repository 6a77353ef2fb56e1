// The daily challenge's request record: empty for the day's deal and its top
// 10, or this install's player id, signed with its secret (time stamp, nonce
// and MAC), to hear the player's own rank too.
#pragma once

#include <string>

#include "network/JsonMember.h"
#include "network/RecordSignature.h"
#include "network/ReqParam.h"

class LeaderboardDailyReq : public ReqParam {
    QD_RECORD(LeaderboardDailyReq)
  public:
    void ToJson(nlohmann::json& j) const override {
        ReqParam::ToJson(j);
        if (_playerId.empty()) return;
        j["_playerId"] = _playerId;
        if (!_secret.empty()) RecordSignature::Sign(j, _secret, RecordSignature::NowSeconds());
    }
    void FromJson(const nlohmann::json& j) override {
        ReqParam::FromJson(j);
        json_member::Read(j, "_playerId", _playerId);
    }
    using WWWParam::ToJson;

    std::string _playerId;
    std::string _secret;  // not part of the record
};
