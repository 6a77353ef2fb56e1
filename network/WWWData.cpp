/*
 * Carries a request from its parameter record to a single reported result. Req wraps the
 * parameters in a web format and hands it to the connector; Read later takes the transport's
 * outcome, decodes the acknowledge record and lets GetAckState and Ack judge it. Report passes a
 * result on to _onResult one time, and Dispose reports Dropped if nothing was reported before. The
 * indicator methods work on slots held by the connector, so requests share them.
 */
#include "network/WWWData.h"

#include "data/Admission.h"
#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "framework/base/Log.h"
#include "network/CheckRequestSpanTime.h"
#include "network/NetPresenter.h"
#include "network/WWWLoader.h"
#include "network/WebConnector.h"
#include "toolkit/UIButton.h"

namespace {

bool InLoadingScene() {
    return SceneManager::GetActiveSceneName() == "Loading";
}

GameObject* MakeIndicator() {
    NetPresenter* presenter = NetPresenter::Current();
    return presenter ? presenter->MakeIndicator() : nullptr;
}

void DestroyIndicator(Handle<GameObject>& slot) {
    if (GameObject* o = slot.Get()) GameObject::Destroy(o);
    slot.Reset();
}

}  // namespace

std::string WWWData::ServerText(const std::string& text) {
    return Admission::CapText(text, kMaxServerTextBytes);
}

// "WWWLoginWWWInfo" becomes "api/LoginInfo/"; a name without "WWW" is used whole.
std::string WWWData::PathOf(const std::string& className) {
    std::string name = className;
    for (size_t pos; (pos = name.find("WWW")) != std::string::npos;) name.erase(pos, 3);
    return "api/" + name + "/";
}

// Kept out of the constructor because TypeName() is virtual: during construction it would give the
// base name, and so the wrong path.
void WWWData::init() {
    _path = PathOf(TypeName());
}

void WWWData::Dispose() {
    if (_disposed) return;
    // Set before anything else, so that a callback reached from here can call Dispose again
    // without effect. The report comes last, when the buttons and the indicator are already
    // released.
    _disposed = true;
    // Kept alive to the end of this call: the format may hold the last reference.
    WWWDataPtr self = weak_from_this().lock();
    BtnUnLock();
    removeIndicator();
    if (_webFormat) _webFormat->_owner.reset();
    if (!_reported) {
        NetResult dropped;
        dropped.kind = NetResult::Kind::Dropped;
        dropped.className = TypeName();
        Report(dropped);
    }
}

void WWWData::Report(const NetResult& result) {
    if (_reported) return;
    // Marked before the callback runs, so a Report or Dispose made from inside it does not report
    // a second time.
    _reported = true;
    if (_onResult) {
        ResultCallBack told = _onResult;  // the caller may replace it
        told(result);
    }
}

void WWWData::Req() {
    if (!_reqParam) GetReq<ReqParam>();
    _webFormat = WebConnector::getWebFormat(_path, _reqParam.get(), 3, true);
    _webFormat->_www = weak_from_this();
    _webFormat->_isCheckRecv = !_async;
    WebConnector* connector = WebConnector::Instance();
    if (!connector) return;
    // A request with buttons goes out without the span check; its buttons stay disabled until
    // BtnUnLock, which Dispose calls.
    if (!_reqButton.empty()) {
        for (auto& b : _reqButton)
            if (UIButton* button = b.Get()) button->SetIsEnabled(false);
        _webFormat->_isCheckRequestSpanTime = false;
        connector->Request(_webFormat);
        return;
    }
    // A loader sends its list one answer at a time and waits for each: a
    // filtered request would hold it for ever.
    if (_loader) _webFormat->_isCheckRequestSpanTime = false;
    if (CheckRequestSpanTime::Check(*_webFormat)) connector->Request(_webFormat);
}

// Rewrites the states that count as accepted to STATE_SUCCESS, because Read judges the record by
// that value. A true return makes Read call Ack(); GetAck then copies the base fields from this
// record, so the rewritten state survives the second decoding of the JSON.
bool WWWData::GetAckState(AckParam& ack) {
    using Kind = NetNotice::Kind;
    switch (ack._result) {
        case STATE::STATE_SUCCESS:
            return true;
        case STATE::STATE_CHANGE_SCENE:
            ack._result = STATE::STATE_SUCCESS;
            _notice = NetNotice{Kind::ChangeScene, ack._resultValue};
            return true;
        case STATE::STATE_IGNORE_ACK:
            ack._result = STATE::STATE_SUCCESS;
            return true;
        case STATE::STATE_IGNORE_ACK_INSTANCE_MSG:
            ack._result = STATE::STATE_SUCCESS;
            _notice = NetNotice{Kind::InstantMessage, ServerText(ack._resultValue)};
            return true;
        case STATE::STATE_IGNORE_ACK_MSG_BOX:
            ack._result = STATE::STATE_SUCCESS;
            _notice = NetNotice{Kind::MessageBox, ServerText(ack._resultValue)};
            return true;
        case STATE::STATE_CHECK_BLOCK:
            // The blocked result stops the connector (WebConnector::callBack).
            ack._result = STATE::STATE_SUCCESS;
            return true;
        case STATE::STATE_EVENT_BUFF_NOT_SYNC:
            // With the state rewritten but false returned, Read skips Ack() and judges the base
            // record itself: the result is Success, with the notice to show and no class-specific
            // record.
            _notice = NetNotice{Kind::InstantMessage,  "",   WebConnector::EVENT_BUFF_LANG_ID,
                                NetNotice::Place::Top, 1.0f, false};
            ack._result = STATE::STATE_SUCCESS;
            return false;
        default:
            Log::Normal("response content error");
            return false;
    }
}

bool WWWData::isIndicator() {
    return !InLoadingScene();
}

NetResult WWWData::Read(bool wwwResult, const std::string& response, const std::string& error) {
    NetResult result;
    result.className = TypeName();
    result.error = error;
    _res = response;
    // Cleared for each answer, so that a notice from an earlier one is not shown again.
    _notice = NetNotice{};
    if (!_webFormat || !wwwResult) {
        result.kind = _webFormat ? NetResult::TransportKind(error) : NetResult::Kind::Dropped;
        return result;
    }
    result.reached = true;
    // The transport parsed it off the frame; parse here only for an answer that came another way.
    if (_webFormat->_answer)
        _resJson = *_webFormat->_answer;
    else
        _resJson = nlohmann::json::parse(_res, nullptr, false);
    // _answer is set just for JSON objects, so other text is parsed again above and ends here as
    // BadResponse, without _callBack being called.
    if (_resJson.is_discarded() || !_resJson.is_object()) {
        Log::Normal("response content error: the answer is not a JSON object");
        _res.clear();
        _resJson = nlohmann::json();
        result.kind = NetResult::Kind::BadResponse;
        return result;
    }
    auto ack = std::make_shared<AckParam>();
    ack->FromJson(_resJson);
    // Taken before GetAckState rewrites it: the result keeps the state the server sent, and the
    // block test below depends on that.
    result.state = ack->_result;
    result.block = ack->_blockInfo;
    _ackParam = ack;
    std::shared_ptr<AckParam> judged = ack;
    if (GetAckState(*ack)) judged = Ack();
    // Runs after Ack(), so the callback finds the class's own record in _ackParam, and runs for
    // refused answers too. The record and the notice are copied into the result afterwards, which
    // lets the callback change them.
    if (_callBack) _callBack(this);
    result.ack = _ackParam;
    result.notice = _notice;
    if (result.state == STATE::STATE_CHECK_BLOCK)
        result.kind = NetResult::BlockKind(result.block._type);
    else if (judged && judged->_result == STATE::STATE_SUCCESS)
        result.kind = NetResult::Kind::Success;
    else
        result.kind = NetResult::Kind::ServerError;
    return result;
}

// Only collects the button; Req does the disabling, so this has to be called before it.
void WWWData::BtnLock(UIButton* button) {
    if (button) _reqButton.emplace_back(button);
}

void WWWData::BtnUnLock() {
    for (auto& b : _reqButton)
        if (UIButton* button = b.Get()) button->SetIsEnabled(true);
}

void WWWData::createIndicator() {
    WebConnector* c = WebConnector::Instance();
    // All requests share this slot: a second one finds it filled and adds nothing, and
    // removeIndicator clears it whichever request filled it.
    if (!c || c->_objWaiting || !isIndicator()) return;
    c->_objWaiting = Handle<GameObject>(MakeIndicator());
}

void WWWData::removeIndicator() {
    WebConnector* c = WebConnector::Find();
    if (!c || !c->_objWaiting || !isIndicator()) return;
    DestroyIndicator(c->_objWaiting);
}

void WWWData::createStaticIndicator() {
    WebConnector* c = WebConnector::Instance();
    // There is no request object here to ask isIndicator(), which a class may override, so the
    // scene is tested directly.
    if (!c || c->_objWaiting || InLoadingScene()) return;
    c->_objWaiting = Handle<GameObject>(MakeIndicator());
}

void WWWData::removeStaticIndicator() {
    if (WebConnector* c = WebConnector::Find()) DestroyIndicator(c->_objWaiting);
}

void WWWData::createShopIndicator() {
    WebConnector* c = WebConnector::Instance();
    // A slot of its own, used in any scene: removing the general indicator leaves this one
    // standing.
    if (!c || c->_shopWaitingObj) return;
    c->_shopWaitingObj = Handle<GameObject>(MakeIndicator());
}

void WWWData::removeShopIndicator() {
    if (WebConnector* c = WebConnector::Find()) DestroyIndicator(c->_shopWaitingObj);
}
