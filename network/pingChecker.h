// Background reachability probe. It sends a GET to its address at an
// interval that depends on its level (good or bad, judged from a window of
// recent results); while the level is good, reachability checks succeed at
// once without a probe of their own.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

class pingChecker : public Component {
    QD_COMPONENT(pingChecker)
  public:
    enum class eLevel : int { bad = 0, good = 1 };
    struct pingData {
        int64_t _reqTime = 0;  // local milliseconds
    };

    void init(bool isActive, const std::string& addr, int activeSeconds, int gElapseSeconds,
              int bElapseSeconds, int queueCount, int badCount);
    // The connection setting "PING_CHECKER": comma-separated, empty items
    // dropped; items 4 to 10 are read.
    void Configure(const std::string& setting);

    eLevel GetLevel() const;
    int GetElapseSeconds() const;
    void ResultPing(bool isResult);

    void Update() override;

    bool _isActive = false;
    std::string _addr;
    int _activeSeconds = 0;
    int _gElapseSeconds = 0;
    int _bElapseSeconds = 0;
    int _queueCount = 0;
    int _badCount = 0;
    std::deque<bool> _resultQueue;
    int64_t _lastTime = INT64_MIN;  // local milliseconds of the last probe's start
    bool _probing = false;

  private:
    Routine Probe();
};
