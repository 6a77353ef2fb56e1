// Asks the leaderboard server for a player id and its secret (path
// "api/LeaderboardRegister/"); the request record carries nothing of its
// own. Sent asynchronously: a failure is dropped without a message box.
#pragma once

#include "network/WWWData.h"
#include "services/LeaderboardRegisterAck.h"

class WWWLeaderboardRegister : public WWWData {
    QD_REQUEST(WWWLeaderboardRegister)
  public:
    std::shared_ptr<AckParam> Ack() override { return GetAck<LeaderboardRegisterAck>(); }
};
