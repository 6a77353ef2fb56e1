// Asks the leaderboard server for the daily challenge (path
// "api/LeaderboardDaily/"): the day's deal and its board. Sent
// asynchronously: a failure is dropped without a message box.
#pragma once

#include "network/WWWData.h"
#include "services/LeaderboardDailyAck.h"

class WWWLeaderboardDaily : public WWWData {
    QD_COMPONENT(WWWLeaderboardDaily)
  public:
    std::shared_ptr<AckParam> Ack() override { return GetAck<LeaderboardDailyAck>(); }
};
