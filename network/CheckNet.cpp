/*
 * Runs reachability checks. StartPing records a CheckNetObj in _objList, Attempt starts a routine
 * that probes the address, and the outcome goes through ResultPing to pingCallBack, which ends the
 * check or arranges another attempt. A check is live only while it is in _objList, so the raw
 * pointers passed around are compared with that list before they are used. The indicator and
 * message box flags belong to the component and are shared by its checks.
 */
#include "network/CheckNet.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/http/HttpRequest.h"
#include "framework/base/Log.h"
#include "framework/base/Util.h"
#include "network/NetPresenter.h"
#include "network/WWWData.h"
#include "network/WWWRequest.h"
#include "network/WebConnector.h"
#include "network/pingChecker.h"

QD_REGISTER_COMPONENT(CheckNet)

void CheckNet::StartPing(bool bIndicator, bool bMsgBox, int count, AvailableCallBack callBack) {
    _bIndicator = bIndicator;
    _bMsgBox = bMsgBox;
    WebConnector* connector = gameObject()->GetComponent<WebConnector>();
    if (!connector) connector = WebConnector::Find();
    // The connector's address is copied only while none is set, so an earlier one stays in use.
    // With no address the caller gets false at once and no check is recorded.
    if (_pingAddress.empty() && connector) _pingAddress = connector->_pingURL;
    if (_pingAddress.empty()) {
        if (callBack) callBack(false);
        return;
    }
    auto obj = std::make_shared<CheckNetObj>();
    _objList.push_back(obj);
    // The report keeps a handle instead of `this`, so an outcome that arrives after the component
    // is gone is dropped.
    Handle<CheckNet> self(this);
    CallBack report = [self](bool ok, CheckNetObj* o) {
        if (CheckNet* net = self.Get()) net->pingCallBack(ok, o);
    };
    pingChecker* checker = connector ? connector->_pingChecker.Get() : nullptr;
    // Here the check ends inside this call: the caller's callback runs before StartPing returns,
    // and no routine starts.
    if (checker && checker->GetLevel() == pingChecker::eLevel::good) {
        obj->_availableCallBack = std::move(callBack);
        obj->_maxCount = static_cast<uint8_t>(std::clamp(count, 0, 255));
        pingCallBack(true, obj.get());
        return;
    }
    CreateIndicator();
    requestStartTime = Util::gettimeof64bit();
    obj->initPing(_pingAddress, count, std::move(report), std::move(callBack));
    Attempt(obj.get());
}

bool CheckNet::IsRunning(const CheckNetObj* obj) const {
    return obj &&
           std::any_of(_objList.begin(), _objList.end(), [obj](const auto& o) { return o.get() == obj; });
}

void CheckNet::Attempt(CheckNetObj* obj) {
    // The search finds the owning pointer, which the routine then holds, so the object outlives
    // its removal from the list while an attempt runs.
    auto it = std::find_if(_objList.begin(), _objList.end(), [obj](const auto& o) { return o.get() == obj; });
    if (it == _objList.end()) return;
    const bool first = obj->_count == 0;
    ++obj->_count;
    obj->_attempt = StartRoutine(RunAttempt(*it, first));
}

void CheckNet::pingCallBack(bool isResult, CheckNetObj* obj) {
    RemoveIndicator();
    if (!IsRunning(obj)) return;
    requestEndTime = Util::gettimeof64bit();
    Log::Normal("ping : " + std::to_string(requestEndTime - requestStartTime));
    // With _maxCount 3, failures at _count 1 and 2 lead to another attempt, and a failure at 3
    // reports false.
    if (isResult || obj->_count >= obj->_maxCount) {
        // The callback is moved out and the check erased before the call: erasing may destroy
        // `obj`, and the callback may start a new check that changes _objList.
        AvailableCallBack done = std::move(obj->_availableCallBack);
        std::erase_if(_objList, [obj](const auto& o) { return o.get() == obj; });
        if (done) done(isResult);
        return;
    }
    if (_bMsgBox) {
        for (const auto& o : _objList)
            if (o.get() == obj) _retryObj = o;
        NetPresenter* presenter = NetPresenter::Current();
        if (!presenter) return;
        Handle<CheckNet> self(this);
        presenter->AskRetry([self] {
            if (CheckNet* net = self.Get()) net->OnRetryCallBack();
        });
        return;
    }
    CreateIndicator();
    Attempt(obj);
}

void CheckNet::OnRetryCallBack() {
    CreateIndicator();
    // The reference is weak, so a check that ended while the question was open is not attempted
    // again.
    if (auto obj = _retryObj.lock()) Attempt(obj.get());
}

void CheckNet::init() {
    // The routines hold their own reference to the check, so clearing the list alone would not
    // stop them. The callers' callbacks are not called.
    for (auto& obj : _objList)
        if (obj->_attempt) StopRoutine(obj->_attempt);
    _objList.clear();
}

void CheckNet::CreateIndicator() {
    if (_bIndicator) WWWData::createStaticIndicator();
}

void CheckNet::RemoveIndicator() {
    if (_bIndicator) WWWData::removeStaticIndicator();
}

void CheckNetObj::initPing(const std::string& addr, int count, CheckNet::CallBack pingCallBack,
                           CheckNet::AvailableCallBack availableCallBack) {
    _addr = addr;
    // The counters are 8 bits wide, so a count of 300 becomes 255 instead of wrapping to 44.
    _maxCount = static_cast<uint8_t>(std::clamp(count, 0, 255));
    _count = 0;
    _pingCallBack = std::move(pingCallBack);
    _availableCallBack = std::move(availableCallBack);
}

void CheckNetObj::ResultPing(bool isResult) {
    if (_pingCallBack) {
        CheckNet::CallBack report = _pingCallBack;  // the report may end this check
        report(isResult, this);
    }
}

Routine CheckNet::RunAttempt(std::shared_ptr<CheckNetObj> self, bool first) {
    if (!first) co_await WaitSecondsRealtime(CheckNetObj::kRetrySeconds);
    auto request = HttpRequest::Get(self->_addr);
    request->Send();
    co_await WaitFor(request);
    const bool ok = !request->failed();
    if (ok)
        Log::Normal(WWWRequest::gettimestamp() + " " + self->_addr + " ");
    else
        Log::Normal("www Request Error - " + request->error() + ", " + self->_addr);
    // Cleared before the report, because the report may start the next attempt and store its
    // routine here; clearing afterwards would lose the id that init needs.
    self->_attempt = 0;
    self->ResultPing(ok);
}
