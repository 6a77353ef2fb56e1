// The server's answer to a new player: the id it made and the secret that
// signs the player's submissions.
#pragma once

#include <string>

#include "network/AckParam.h"
#include "network/JsonMember.h"

class LeaderboardRegisterAck : public AckParam {
    QD_RECORD(LeaderboardRegisterAck)
  public:
    void ToJson(nlohmann::json& j) const override {
        AckParam::ToJson(j);
        j["_playerId"] = _playerId;
        j["_secret"] = _secret;
    }
    void FromJson(const nlohmann::json& j) override {
        AckParam::FromJson(j);
        json_member::Read(j, "_playerId", _playerId);
        json_member::Read(j, "_secret", _secret);
    }
    using WWWParam::ToJson;

    std::string _playerId;
    std::string _secret;
};
