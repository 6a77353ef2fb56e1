#include "network/CheckNet.h"

#include <algorithm>

#include "data/TableManager.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/http/HttpRequest.h"
#include "framework/MsgBox.h"
#include "framework/base/Log.h"
#include "framework/base/Util.h"
#include "network/WWWData.h"
#include "network/WWWRequest.h"
#include "network/WebConnector.h"
#include "network/pingChecker.h"

QD_REGISTER_COMPONENT(CheckNet)
QD_REGISTER_COMPONENT(CheckNetObj)

void CheckNet::StartPing(bool bIndicator, bool bMsgBox, int count, AvailableCallBack callBack) {
    _bIndicator = bIndicator;
    _bMsgBox = bMsgBox;
    WebConnector* connector = gameObject()->GetComponent<WebConnector>();
    if (!connector) connector = WebConnector::Find();
    if (_pingAddress.empty() && connector) _pingAddress = connector->_pingURL;
    if (_pingAddress.empty()) {
        if (callBack) callBack(false);
        return;
    }
    CheckNetObj* obj = gameObject()->AddComponent<CheckNetObj>();
    Handle<CheckNet> self(this);
    CallBack report = [self](bool ok, CheckNetObj* o) {
        if (CheckNet* net = self.Get()) net->pingCallBack(ok, o);
    };
    pingChecker* checker = connector ? connector->_pingChecker.Get() : nullptr;
    if (checker && checker->GetLevel() == pingChecker::eLevel::good) {
        obj->_availableCallBack = std::move(callBack);
        obj->_maxCount = static_cast<uint8_t>(std::clamp(count, 0, 255));
        _objList.emplace_back(obj);
        pingCallBack(true, obj);
        return;
    }
    CreateIndicator();
    requestStartTime = Util::gettimeof64bit();
    _objList.emplace_back(obj);
    obj->initPing(_pingAddress, count, std::move(report), std::move(callBack));
}

void CheckNet::pingCallBack(bool isResult, CheckNetObj* obj) {
    RemoveIndicator();
    Handle<CheckNetObj> handle(obj);
    if (!obj || !handle) return;
    requestEndTime = Util::gettimeof64bit();
    Log::Normal("ping : " + std::to_string(requestEndTime - requestStartTime));
    if (isResult || obj->_count >= obj->_maxCount) {
        AvailableCallBack done = std::move(obj->_availableCallBack);
        std::erase_if(_objList, [obj](const Handle<CheckNetObj>& h) { return h.Get() == obj || !h; });
        GameObject::Destroy(obj);
        if (done) done(isResult);
        return;
    }
    if (_bMsgBox) {
        _retryObj = handle;
        MsgBox* box = MsgBox::Instance();
        if (!box) return;
        Handle<CheckNet> self(this);
        GameObject* shown = box->Show(MsgBox::MSGBOXTYPE::MsgBox_One, WebConnector::CHECK_NET_LANG_ID,
                                      [self](GameObject* b, GameObject* btn) {
                                          if (CheckNet* net = self.Get()) net->OnRetryCallBack(b, btn);
                                      });
        if (shown && !shown->GetComponent<MsgBoxIgnoreBackButton>())
            shown->AddComponent<MsgBoxIgnoreBackButton>();
        return;
    }
    CreateIndicator();
    obj->StartPing();
}

void CheckNet::OnRetryCallBack(GameObject* box, GameObject* /*button*/) {
    CreateIndicator();
    if (CheckNetObj* obj = _retryObj.Get()) obj->OnRetry();
    if (MsgBox* msg = MsgBox::Find()) msg->Close(box);
}

void CheckNet::init() {
    for (auto& h : _objList)
        if (CheckNetObj* obj = h.Get()) GameObject::Destroy(obj);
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
    _maxCount = static_cast<uint8_t>(std::clamp(count, 0, 255));
    _count = 0;
    _pingCallBack = std::move(pingCallBack);
    _availableCallBack = std::move(availableCallBack);
    StartPing();
}

void CheckNetObj::StartPing() {
    const bool first = _count == 0;
    ++_count;
    StartRoutine(Attempt(first));
}

void CheckNetObj::ResultPing(bool isResult) {
    if (_pingCallBack) {
        CheckNet::CallBack report = _pingCallBack;  // the report may destroy this check
        report(isResult, this);
    }
}

Routine CheckNetObj::Attempt(bool first) {
    if (!first) co_await WaitSecondsRealtime(kRetrySeconds);
    auto request = HttpRequest::Get(_addr);
    request->Send();
    co_await WaitFor(request);
    const bool ok = !request->failed();
    if (ok)
        Log::Normal(WWWRequest::gettimestamp() + " " + _addr + " ");
    else
        Log::Normal("www Request Error - " + request->error() + ", " + _addr);
    ResultPing(ok);
}
