// Asks the leaderboard server for the daily challenge (path
// "api/LeaderboardDaily/"): the day's deal and its board. Sent
// asynchronously: a failure goes without a message box, but whoever asked
// hears of it (a result that was not answered) when none came.
#pragma once

#include <functional>

#include "network/WWWData.h"
#include "services/LeaderboardDailyAck.h"

class WWWLeaderboardDaily : public WWWData {
    QD_REQUEST(WWWLeaderboardDaily)
  public:
    std::shared_ptr<AckParam> Ack() override { return GetAck<LeaderboardDailyAck>(); }
};
