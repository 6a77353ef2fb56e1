// Reachability check before a queued request or a loader goes out: a GET of
// the probe address per attempt, one second apart, with the player asked to
// retry through a message box or silently, up to a number of attempts.
// While the ping checker's level is good a check succeeds without a probe.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class CheckNetObj;
class GameObject;

class CheckNet : public Component {
    QD_COMPONENT(CheckNet)
  public:
    using AvailableCallBack = std::function<void(bool isResult)>;
    using CallBack = std::function<void(bool isResult, CheckNetObj* obj)>;

    void StartPing(bool bIndicator, bool bMsgBox, int count, AvailableCallBack callBack);
    void pingCallBack(bool isResult, CheckNetObj* obj);
    void OnRetryCallBack(GameObject* box, GameObject* button);
    void init();
    void CreateIndicator();
    void RemoveIndicator();

    void OnDestroy() override { init(); }

    std::string _pingAddress;
    bool _bIndicator = false;
    bool _bMsgBox = false;
    std::vector<Handle<CheckNetObj>> _objList;
    int64_t requestStartTime = 0;
    int64_t requestEndTime = 0;
    Handle<CheckNetObj> _retryObj;
};

class CheckNetObj : public Component {
    QD_COMPONENT(CheckNetObj)
  public:
    static constexpr float kRetrySeconds = 1.0f;

    void initPing(const std::string& addr, int count, CheckNet::CallBack pingCallBack,
                  CheckNet::AvailableCallBack availableCallBack);
    void StartPing();
    bool IsRetry() const { return _count < _maxCount; }
    void OnRetry() { StartPing(); }
    void ResultPing(bool isResult);

    std::string _addr;
    uint8_t _count = 0;
    uint8_t _maxCount = 0;
    CheckNet::CallBack _pingCallBack;
    CheckNet::AvailableCallBack _availableCallBack;

  private:
    Routine Attempt(bool first);
};
