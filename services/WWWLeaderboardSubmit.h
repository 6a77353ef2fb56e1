// Submits one game's score to the leaderboard (path "api/LeaderboardSubmit/").
// Sent asynchronously: it never waits in the queue, and a failure is dropped
// without a message box.
#pragma once

#include "network/WWWData.h"
#include "services/LeaderboardSubmitAck.h"

class WWWLeaderboardSubmit : public WWWData {
    QD_COMPONENT(WWWLeaderboardSubmit)
  public:
    std::shared_ptr<AckParam> Ack() override { return GetAck<LeaderboardSubmitAck>(); }
};
