// Reachability check before a queued request or a loader goes out: a GET of
// the probe address per attempt, one second apart, with the player asked to
// retry (through the presenter above this layer) or silently, up to a number
// of attempts. While the ping checker's level is good a check succeeds
// without a probe. Each check is a plain object whose attempts run as
// routines on this component.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class CheckNetObj;

class CheckNet : public Component {
    QD_COMPONENT(CheckNet)
  public:
    using AvailableCallBack = std::function<void(bool isResult)>;
    using CallBack = std::function<void(bool isResult, CheckNetObj* obj)>;

    void StartPing(bool bIndicator, bool bMsgBox, int count, AvailableCallBack callBack);
    void pingCallBack(bool isResult, CheckNetObj* obj);
    // The player's answer to the retry question: the next attempt of `_retryObj`.
    void OnRetryCallBack();
    void init();
    void CreateIndicator();
    void RemoveIndicator();
    // Starts the next attempt of a running check.
    void Attempt(CheckNetObj* obj);
    bool IsRunning(const CheckNetObj* obj) const;

    void OnDestroy() override { _objList.clear(); }  // the attempts' routines end with this component

    std::string _pingAddress;
    bool _bIndicator = false;
    bool _bMsgBox = false;
    std::vector<std::shared_ptr<CheckNetObj>> _objList;
    int64_t requestStartTime = 0;
    int64_t requestEndTime = 0;
    std::weak_ptr<CheckNetObj> _retryObj;

  private:
    // One attempt of `obj`: waits a second unless it is the first, then probes.
    Routine RunAttempt(std::shared_ptr<CheckNetObj> obj, bool first);
};

class CheckNetObj {
  public:
    static constexpr float kRetrySeconds = 1.0f;

    void initPing(const std::string& addr, int count, CheckNet::CallBack pingCallBack,
                  CheckNet::AvailableCallBack availableCallBack);
    bool IsRetry() const { return _count < _maxCount; }
    void ResultPing(bool isResult);

    std::string _addr;
    uint8_t _count = 0;
    uint8_t _maxCount = 0;
    CheckNet::CallBack _pingCallBack;
    CheckNet::AvailableCallBack _availableCallBack;
    RoutineId _attempt{};  // the routine of the running attempt, on the CheckNet component
};
