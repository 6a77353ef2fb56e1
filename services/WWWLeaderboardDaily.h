// Asks the leaderboard server for the daily challenge (path
// "api/LeaderboardDaily/"): the day's deal and its board. Sent
// asynchronously: a failure goes without a message box, but whoever asked
// hears of it (_noAnswer) when the request goes without an answer read.
#pragma once

#include <functional>

#include "network/WWWData.h"
#include "services/LeaderboardDailyAck.h"

class WWWLeaderboardDaily : public WWWData {
    QD_COMPONENT(WWWLeaderboardDaily)
  public:
    std::shared_ptr<AckParam> Ack() override { return GetAck<LeaderboardDailyAck>(); }
    void OnDestroy() override {
        if (_answered || !_noAnswer) return;
        auto told = std::move(_noAnswer);
        _noAnswer = nullptr;
        told();
    }

    bool _answered = false;
    std::function<void()> _noAnswer;
};
