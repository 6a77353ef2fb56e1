#include "network/WebConnector.h"

#include "data/Config.h"
#include "data/TableManager.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/TypeRegistry.h"
#include "framework/MsgBox.h"
#include "framework/RequestQueue.h"
#include "framework/SceneDirector.h"
#include "framework/base/Log.h"
#include "framework/base/Option.h"
#include "framework/base/Util.h"
#include "network/CheckNet.h"
#include "network/ReqParam.h"
#include "network/WWWData.h"
#include "network/WWWLoader.h"
#include "network/WWWRequest.h"
#include "network/ostrivo/System.h"
#include "network/pingChecker.h"

QD_REGISTER_COMPONENT(WebConnector)

namespace {

std::string ObjectName(WebConnector::eType type) {
    return std::string(WebConnector::kTypeName) + WebConnector::TypeName(type);
}

// The scene director waits for this connector's queue before a scene change,
// but not for fire-and-forget requests.
class WebConnectorQueue : public RequestQueue {
  public:
    bool IsClear() const override { return WebConnector::IsClearForSceneChange(); }
};
const WebConnectorQueue kQueue;
[[maybe_unused]] const bool kQueueRegistered = (RequestQueue::Register(&kQueue), true);

std::string Scheme(const WebConnector* c) {
    return c && c->_HTTPS ? "https://" : "http://";
}

}  // namespace

const char* WebConnector::TypeName(eType type) {
    switch (type) {
        case eType::normal:
            return "normal";
        default:
            return "size";
    }
}

WebConnector* WebConnector::Find(eType type) {
    GameObject* o = GameObject::FindRoot(ObjectName(type));
    return o ? o->GetComponent<WebConnector>() : nullptr;
}

WebConnector* WebConnector::GetInstance(eType type) {
    if (type != eType::normal) return nullptr;
    if (WebConnector* c = Find(type)) return c;
    if (Engine::Current().world().shuttingDown()) return nullptr;
    GameObject* o = GameObject::Create(ObjectName(type));
    o->DontDestroyOnLoad();
    return o->AddComponent<WebConnector>();
}

void WebConnector::Awake() {
    if (!_checkNet) _checkNet = Handle<CheckNet>(gameObject()->AddComponent<CheckNet>());
}

void WebConnector::setConnectInfo(bool https, const std::string& IP, int port) {
    WebConnector* c = Instance();
    if (!c) return;
    c->_HTTPS = https;
    c->_defaultURL = Format(IP, port);
}

void WebConnector::setConnectPingInfo(const std::string& IP, int port) {
    if (WebConnector* c = Instance()) c->_pingURL = Format(IP, port);
}

WebFormatPtr WebConnector::getWebFormat(const std::string& url, ReqParam* request, int tryCount,
                                        bool checkRecv) {
    auto format = std::make_shared<WebFormat>();
    format->_isCheckRequestSpanTime = true;
    if (request) {
        request->_time = Util::gettimeof64bit();
        request->_version = ostrivo::System::version;
        request->_nLangType = static_cast<int>(Option::GetLanguage());
    }
    format->_tryMaxCount = static_cast<int8_t>(tryCount);
    format->_isCheckRecv = checkRecv;
    format->_tryCount = 0;
    format->_URL = getConnectURL(request, url);
    WebConnector* c = Find();
    format->SetParam(request, c ? c->_isCrypto : true);
    return format;
}

std::string WebConnector::getConnectURL(const ReqParam* request, const std::string& contensURL) {
    const WebConnector* c = Find();
    if (request) {
        const std::string name = request->ClassName();
        std::string ip = Config::GetConnectConfig(name + "_IP");
        std::string port = Config::GetConnectConfig(name + "_PORT");
        if (!ip.empty() && !port.empty()) return Scheme(c) + Format(ip, port) + contensURL;
    }
    return Scheme(c) + (c ? c->_defaultURL : std::string()) + contensURL;
}

void WebConnector::Request(WebFormatPtr data) {
    if (!_isActive || !data) return;
    WWWData* www = data->_www.Get();
    if (www && www->_async) {
        Send(data);
        return;
    }
    _requestQueue.push_back(std::move(data));
}

void WebConnector::Send(const WebFormatPtr& data) {
    Handle<WebConnector> self(this);
    CallBack answer = [self](WebFormatPtr d, bool ok, const std::string& response) {
        if (WebConnector* c = self.Get()) c->callBack(std::move(d), ok, response);
    };
    WWWRequest::Request(data, _isCrypto, std::move(answer));
}

void WebConnector::Check(std::function<void(bool)> callBack, bool bIndicator, bool bMsgBox, int retryCount) {
    if (CheckNet* net = _checkNet.Get()) net->StartPing(bIndicator, bMsgBox, retryCount, std::move(callBack));
}

void WebConnector::Update() {
    if (!_isActive || _currentFormat || _requestQueue.empty()) return;
    _currentFormat = _requestQueue.front();
    _requestQueue.pop_front();
    WWWData* www = _currentFormat->_www.Get();
    if (!www) {  // cancelled while queued
        Clear();
        return;
    }
    Handle<WebConnector> self(this);
    WebFormatPtr taken = _currentFormat;
    Check(
        [self, taken](bool ok) {
            WebConnector* c = self.Get();
            if (c && c->_currentFormat == taken) c->EndCheckNet(ok);
        },
        www->isIndicator(), true, kCheckAttempts);
}

void WebConnector::EndCheckNet(bool isResult) {
    if (isResult) {
        Request();
        return;
    }
    // The server could not be reached after every attempt: drop the request
    // so that the queue moves on.
    Log::Normal("Request dropped: the server could not be reached - " +
                (_currentFormat ? _currentFormat->_URL : std::string()));
    Clear();
}

void WebConnector::Request() {
    if (!_currentFormat) return;
    WWWData* www = _currentFormat->_www.Get();
    if (!www || !www->Correction()) {
        Clear();
        return;
    }
    www->createIndicator();
    Send(_currentFormat);
}

void WebConnector::callBack(WebFormatPtr data, bool wwwResult, const std::string& response) {
    if (!_isActive) {
        Clear();
        return;
    }
    WWWData* www = data ? data->_www.Get() : nullptr;
    if (!www) {
        OnError(TableManager::String(FAILED_NET_LANG_ID), "");
        return;
    }
    Handle<WWWData> keep(www);
    const bool result = www->Result(wwwResult, response);
    const bool ok = wwwResult && result;
    WWWLoader* loader = www->_loader.Get();
    if (loader) {
        if (ok)
            loader->Ack(www);
        else
            loader->OnFailed();
    }
    if (!ok && (data->_isCheckRecv || loader)) {
        std::string code = std::string(wwwResult ? "C" : "N") + WWWErrorCode::GetErrorCode(www->TypeName());
        OnError(TableManager::String(FAILED_NET_LANG_ID), code);
    } else if (!www->_async) {
        Clear();
    }
    if (WWWData* w = keep.Get()) w->Dispose();
}

void WebConnector::OnError(const std::string& msg, const std::string& strErrCode) {
    Stop();
    std::string text = strErrCode.empty() ? msg : Format("{0}\n ErrorCode : {1}", msg, strErrCode);
    MsgBox* box = MsgBox::Instance();
    if (!box) return;
    GameObject* shown = box->Show(MsgBox::MSGBOXTYPE::MsgBox_One, text, &WebConnector::OnErrorCallBack);
    if (shown && !shown->GetComponent<MsgBoxIgnoreBackButton>())
        shown->AddComponent<MsgBoxIgnoreBackButton>();
}

void WebConnector::OnErrorCallBack(GameObject* box, GameObject* /*button*/) {
    SceneDirector::ForceChangeScene("Title", SceneDirector::LoadingType::Fade);
    if (MsgBox* msg = MsgBox::Find()) msg->Close(box);
}

void WebConnector::Start(eType type) {
    if (type == eType::normal) SetState(true);
}

void WebConnector::Stop() {
    SetState(false);
}

void WebConnector::SetState(bool bState) {
    if (WebConnector* c = bState ? Instance() : Find()) c->SetStateOf(bState);
}

void WebConnector::SetStateOf(bool bState) {
    for (auto& format : _requestQueue)
        if (WWWData* www = format ? format->_www.Get() : nullptr) www->Dispose();
    _isActive = bState;
    _requestQueue.clear();
    Clear();
}

bool WebConnector::GetClearState() {
    const WebConnector* c = Find();
    if (!c) return true;
    return c->_requestQueue.empty() && !c->_currentFormat && !c->gameObject()->GetComponent<WWWRequest>();
}

bool WebConnector::IsClearForSceneChange() {
    const WebConnector* c = Find();
    if (!c) return true;
    if (!c->_requestQueue.empty() || c->_currentFormat) return false;
    // A fire-and-forget request (asynchronous, of no loader) never holds a
    // scene change: it goes on, or is dropped, on the connector's own object.
    std::vector<WWWRequest*> requests;
    c->gameObject()->GetComponents(requests);
    for (const WWWRequest* request : requests)
        if (!request->IsFireAndForget()) return false;
    return true;
}

bool WebConnector::RemoveQueue(WWWData* www) {
    if (!www) return false;
    auto copy = _requestQueue;
    for (auto& format : copy) {
        if (format && format->_www.Get() == www) {
            GameObject::Destroy(www);
            format->_www.Reset();
            return true;
        }
    }
    return false;
}

bool WebConnector::RemoveQueue(const std::string& className) {
    bool found = false;
    auto copy = _requestQueue;
    for (auto& format : copy) {
        WWWData* www = format ? format->_www.Get() : nullptr;
        if (www && className == www->TypeName()) {
            GameObject::Destroy(www);
            format->_www.Reset();
            found = true;
        }
    }
    return found;
}

void WebConnector::Clear() {
    WebFormatPtr current = std::move(_currentFormat);
    _currentFormat.reset();
    if (current)
        if (WWWData* www = current->_www.Get()) www->Dispose();
}

void WebConnector::AttachPingChecker() {
    if (_pingChecker) return;
    GameObject* child = GameObject::Create(pingChecker::kTypeName, gameObject());
    pingChecker* checker = child->AddComponent<pingChecker>();
    _pingChecker = Handle<pingChecker>(checker);
    std::string setting = Config::GetConnectConfig("PING_CHECKER");
    if (setting.empty()) return;
    checker->Configure(setting);
}

void WebConnector::RegisterLoader(WWWLoader* loader) {
    if (!loader) return;
    for (auto& l : _WWWLoader)
        if (l.Get() == loader) return;
    _WWWLoader.emplace_back(loader);
}
