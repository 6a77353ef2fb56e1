// Submits one game's score to the leaderboard (path "api/LeaderboardSubmit/").
// Sent asynchronously: it never waits in the queue, and a failure is dropped
// without a message box. It goes out as a game ends, under the result popup,
// so a server's message box (state 5) comes as an instant message instead:
// the text (plain, capped) shows, and the popup's buttons stay usable.
#pragma once

#include <functional>

#include "network/WWWData.h"
#include "services/LeaderboardSubmitAck.h"

class WWWLeaderboardSubmit : public WWWData {
    QD_REQUEST(WWWLeaderboardSubmit)
  public:
    std::shared_ptr<AckParam> Ack() override { return GetAck<LeaderboardSubmitAck>(); }
    bool GetAckState(AckParam& ack) override;
    static constexpr float kServerMessageSeconds = 2.0f;
};
