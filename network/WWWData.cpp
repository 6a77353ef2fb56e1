#include "network/WWWData.h"

#include "data/Admission.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "engine/TypeRegistry.h"
#include "framework/InstanceMsg.h"
#include "framework/MsgBox.h"
#include "framework/PopupWait.h"
#include "framework/SceneDirector.h"
#include "framework/SceneRoot.h"
#include "framework/base/Log.h"
#include "network/CheckRequestSpanTime.h"
#include "network/DateTimeText.h"
#include "network/WWWLoader.h"
#include "network/WebConnector.h"
#include "toolkit/UIButton.h"
#include "toolkit/UILabel.h"

QD_REGISTER_COMPONENT(WWWData)

namespace {

// The block record's text for the fatal error box.
std::string BlockText(const BlockInfo& info) {
    using T = BlockInfo::eType;
    switch (info._type) {
        case T::USER_KICK:
            return TableManager::String(WebConnector::FAILED_NET_LANG_ID);
        case T::SERVER_MAINTENANCE:
            return Format(TableManager::String(WebConnector::MAINTERNANCE_LANG_ID),
                          DateTimeText::Format(info._dueDate));
        case T::USER_BLOCK:
            return Format(TableManager::String(WebConnector::BLOCKED_USER_LANG_ID), info._reason,
                          DateTimeText::Format(info._dueDate));
        case T::INVALID_CLIENT_FORCED_VERSION:
        case T::INVALID_XML_VERSION:
        case T::INVALID_CLIENT_MAJOR_VERSION:
        case T::INVALID_CLIENT_MIDDLE_VERSION:
        case T::INVALID_CLIENT_MINOR_VERSION:
            return TableManager::String(WebConnector::CHECK_VERSION_LANG_ID);
        default:
            return "";
    }
}

bool InLoadingScene() {
    return SceneManager::GetActiveSceneName() == "Loading";
}

GameObject* MakeIndicator() {
    GameObject* root = SceneRoot::Find();
    if (!root) {
        Log::Normal("Indicator: the scene has no Root");
        return nullptr;
    }
    return ResManager::GetObject_Inst(WWWData::kIndicatorPath, WWWData::kIndicatorName, root);
}

void DestroyIndicator(Handle<GameObject>& slot) {
    if (GameObject* o = slot.Get()) GameObject::Destroy(o);
    slot.Reset();
}

}  // namespace

std::string WWWData::SceneFromServer(const std::string& name) {
    if (name.empty()) return "Title";
    if (Engine::Current().scenes().CanLoad(name) && name != "Loading") return name;
    Log::Warning("The server asked for the scene \"" + Admission::Prefix(name, 64) +
                 "\", which this game does not have; going to \"Title\"");
    return "Title";
}

std::string WWWData::ServerText(const std::string& text) {
    return Admission::CapText(text, kMaxServerTextBytes);
}

void WWWData::ShowPlain(GameObject* shown) {
    // The server's words as they stand: no colour, link or other markup.
    GameObject* msg = shown ? shown->Find("Msg") : nullptr;
    if (UILabel* label = msg ? msg->GetComponent<UILabel>() : nullptr) label->SetSupportEncoding(false);
}

std::string WWWData::PathOf(const std::string& className) {
    std::string name = className;
    for (size_t pos; (pos = name.find("WWW")) != std::string::npos;) name.erase(pos, 3);
    return "api/" + name + "/";
}

void WWWData::Awake() {
    if (!_initDone) init();
}

void WWWData::init() {
    _initDone = true;
    _path = PathOf(TypeName());
}

void WWWData::Dispose() {
    BtnUnLock();
    removeIndicator();
    GameObject::Destroy(this);
}

void WWWData::Req() {
    if (!_reqParam) GetReq<ReqParam>();
    _webFormat = WebConnector::getWebFormat(_path, _reqParam.get(), 3, true);
    _webFormat->_www = Handle<WWWData>(this);
    _webFormat->_isCheckRecv = !_async;
    WebConnector* connector = WebConnector::Instance();
    if (!connector) return;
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

bool WWWData::GetAckState(AckParam& ack) {
    switch (ack._result) {
        case STATE::STATE_SUCCESS:
            return true;
        case STATE::STATE_CHANGE_SCENE:
            ack._result = STATE::STATE_SUCCESS;
            SceneDirector::ChangeScene(SceneFromServer(ack._resultValue), SceneDirector::LoadingType::Fade);
            return true;
        case STATE::STATE_IGNORE_ACK:
            ack._result = STATE::STATE_SUCCESS;
            return true;
        case STATE::STATE_IGNORE_ACK_INSTANCE_MSG:
            ack._result = STATE::STATE_SUCCESS;
            if (InstanceMsg* msg = InstanceMsg::Instance())
                ShowPlain(msg->AddMsg(ServerText(ack._resultValue), InstanceMsg::Position::Center, 1.0f));
            return true;
        case STATE::STATE_IGNORE_ACK_MSG_BOX:
            ack._result = STATE::STATE_SUCCESS;
            if (MsgBox* box = MsgBox::Instance())
                ShowPlain(box->Show(MsgBox::MSGBOXTYPE::MsgBox_One, ServerText(ack._resultValue)));
            return true;
        case STATE::STATE_CHECK_BLOCK:
            ack._result = STATE::STATE_SUCCESS;
            WebConnector::OnError(BlockText(ack._blockInfo), "");
            return true;
        case STATE::STATE_EVENT_BUFF_NOT_SYNC:
            if (InstanceMsg* msg = InstanceMsg::Instance())
                msg->AddMsg(TableManager::String(WebConnector::EVENT_BUFF_LANG_ID),
                            InstanceMsg::Position::Top, 1.0f);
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

bool WWWData::Result(bool wwwResult, const std::string& response) {
    _res = response;
    PopupWait::Close();
    if (!_webFormat || !wwwResult) return false;
    // The transport parsed it off the frame; parse here only for an answer that came another way.
    if (_webFormat->_answer)
        _resJson = *_webFormat->_answer;
    else
        _resJson = nlohmann::json::parse(_res, nullptr, false);
    if (_resJson.is_discarded() || !_resJson.is_object()) {
        Log::Normal("response content error: the answer is not a JSON object");
        _res.clear();
        _resJson = nlohmann::json();
        return false;
    }
    auto ack = std::make_shared<AckParam>();
    ack->FromJson(_resJson);
    _ackParam = ack;
    std::shared_ptr<AckParam> judged = ack;
    if (GetAckState(*ack)) judged = Ack();
    if (_callBack) _callBack(this);
    return judged && judged->_result == STATE::STATE_SUCCESS;
}

void WWWData::BtnLock(UIButton* button) {
    if (button) _reqButton.emplace_back(button);
}

void WWWData::BtnUnLock() {
    for (auto& b : _reqButton)
        if (UIButton* button = b.Get()) button->SetIsEnabled(true);
}

void WWWData::createIndicator() {
    WebConnector* c = WebConnector::Instance();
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
    if (!c || c->_objWaiting || InLoadingScene()) return;
    c->_objWaiting = Handle<GameObject>(MakeIndicator());
}

void WWWData::removeStaticIndicator() {
    if (WebConnector* c = WebConnector::Find()) DestroyIndicator(c->_objWaiting);
}

void WWWData::createShopIndicator() {
    WebConnector* c = WebConnector::Instance();
    if (!c || c->_shopWaitingObj) return;
    c->_shopWaitingObj = Handle<GameObject>(MakeIndicator());
}

void WWWData::removeShopIndicator() {
    if (WebConnector* c = WebConnector::Find()) DestroyIndicator(c->_shopWaitingObj);
}
