/*
 * Moves requests from a queue to a reported answer, with _currentFormat as the single slot for the
 * queued request being worked on. Update fills the slot and starts the check, EndCheckNet sends or
 * drops, and callBack passes the answer to Deliver; the next request waits until the slot is empty
 * again. Start has to come first, because an inactive connector disposes of whatever it is handed.
 * Callbacks hold a Handle to the connector instead of a raw pointer, since it may be destroyed
 * while a check or a transport is still running.
 */
#include "network/WebConnector.h"

#include "data/Config.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/TypeRegistry.h"
#include "framework/base/Log.h"
#include "framework/base/Option.h"
#include "framework/base/Util.h"
#include "network/CheckNet.h"
#include "network/NetPresenter.h"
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

// Looks the object up by name on each call and keeps no static pointer, so a destroyed connector
// is not handed out from a stale one.
WebConnector* WebConnector::Find(eType type) {
    GameObject* o = GameObject::FindRoot(ObjectName(type));
    return o ? o->GetComponent<WebConnector>() : nullptr;
}

// An existing connector is still returned during shutdown, but none is created then, so callers
// must expect null.
WebConnector* WebConnector::GetInstance(eType type) {
    if (type != eType::normal) return nullptr;
    if (WebConnector* c = Find(type)) return c;
    if (Engine::Current().world().shuttingDown()) return nullptr;
    GameObject* o = GameObject::Create(ObjectName(type));
    o->DontDestroyOnLoad();
    return o->AddComponent<WebConnector>();
}

void WebConnector::OnDestroy() {
    // What is still queued or on its way goes now, so that no request outlives
    // the connector; its caller is not told, since the program (or its scene
    // objects) is going away.
    auto quiet = [](const WebFormatPtr& format) {
        // Both handlers are emptied before Dispose, so disposing cannot call back into them.
        if (WWWDataPtr www = format ? format->_www.lock() : nullptr) {
            www->_onResult = nullptr;
            www->_callBack = nullptr;
            www->Dispose();
        }
    };
    for (auto& format : _requestQueue) quiet(format);
    quiet(_currentFormat);
    for (auto& t : _transports) quiet(t->_data);
    _requestQueue.clear();
    _currentFormat.reset();
    _transports.clear();
    _isActive = false;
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

// The caller still has to set _www on the result, because Request finds the WWWData through it.
// tryCount is narrowed to int8_t, so it must not exceed 127.
WebFormatPtr WebConnector::getWebFormat(const std::string& url, ReqParam* request, int tryCount,
                                        bool checkRecv) {
    auto format = std::make_shared<WebFormat>();
    format->_isCheckRequestSpanTime = true;
    if (request) {
        // These fields are stamped before SetParam turns the record into text; a later change to
        // the record would not reach the server.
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

// A request class can have its own server: for a class named Foo the settings Foo_IP and Foo_PORT
// are read, and both must be present or the default address is used. The scheme comes from the
// connector in either case.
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
    if (!data) return;
    WWWDataPtr www = data->_www.lock();
    if (!_isActive) {
        if (www) www->Dispose();  // dropped: its caller hears so
        return;
    }
    // _www is only a weak pointer, so this strong one keeps the request alive once its caller lets
    // go of it.
    data->_owner = www;
    if (www && www->_async) {
        Send(data);
        return;
    }
    _requestQueue.push_back(std::move(data));
}

void WebConnector::Send(const WebFormatPtr& data) {
    Handle<WebConnector> self(this);
    CallBack answer = [self](WebFormatPtr d, bool ok, const std::string& response, const std::string& error) {
        if (WebConnector* c = self.Get()) c->callBack(std::move(d), ok, response, error);
    };
    WWWRequest::Request(data, _isCrypto, std::move(answer));
}

void WebConnector::Check(std::function<void(bool)> callBack, bool bIndicator, bool bMsgBox, int retryCount) {
    if (CheckNet* net = _checkNet.Get()) net->StartPing(bIndicator, bMsgBox, retryCount, std::move(callBack));
}

void WebConnector::Update() {
    // A filled _currentFormat blocks the queue through the check, the send and the answer, so each
    // path that ends a queued request has to empty it.
    if (!_isActive || _currentFormat || _requestQueue.empty()) return;
    _currentFormat = _requestQueue.front();
    _requestQueue.pop_front();
    WWWDataPtr www = _currentFormat->_www.lock();
    if (!www || www->disposed()) {  // cancelled while queued
        Clear();
        return;
    }
    Handle<WebConnector> self(this);
    // The check may answer after a Stop or Clear, when another request has taken the slot.
    // Comparing with the captured format ignores such a late answer, and holding it shared keeps
    // its address from being reused by a new format.
    WebFormatPtr taken = _currentFormat;
    Check(
        [self, taken](bool ok) {
            WebConnector* c = self.Get();
            if (c && c->_currentFormat == taken) c->EndCheckNet(ok);
        },
        www->isIndicator(), true, kCheckAttempts);
}

// An unreachable server is reported to the request's caller alone: the connector stays active and
// the presenter is not involved here. Report comes before Clear, which disposes of the request.
void WebConnector::EndCheckNet(bool isResult) {
    if (isResult) {
        Request();
        return;
    }
    // The server could not be reached after every attempt: drop the request
    // so that the queue moves on.
    Log::Normal("Request dropped: the server could not be reached - " +
                (_currentFormat ? _currentFormat->_URL : std::string()));
    if (WWWDataPtr www = _currentFormat ? _currentFormat->_www.lock() : nullptr) {
        NetResult unreachable;
        unreachable.kind = NetResult::Kind::Unreachable;
        unreachable.className = www->TypeName();
        www->Report(unreachable);
    }
    Clear();
}

void WebConnector::Request() {
    if (!_currentFormat) return;
    WWWDataPtr www = _currentFormat->_www.lock();
    // The request may have been cancelled while the check ran, so it is tested again; a false
    // Correction also ends it here, before the indicator is shown.
    if (!www || www->disposed() || !www->Correction()) {
        Clear();
        return;
    }
    www->createIndicator();
    Send(_currentFormat);
}

void WebConnector::callBack(WebFormatPtr data, bool wwwResult, const std::string& response,
                            const std::string& error) {
    WWWDataPtr www = data ? data->_www.lock() : nullptr;
    // The inactive case is tested first, so that a late answer after Stop ends quietly and does
    // not reach the fatal branch below.
    if (!_isActive) {
        if (www) www->Dispose();  // an answer after Stop: nobody waits for it
        Clear();
        return;
    }
    // While the connector is active, an answer whose request is gone or disposed counts as fatal:
    // OnError stops the connector, which also empties the queue.
    if (!www || www->disposed()) {
        NetResult lost;
        lost.kind = NetResult::Kind::Dropped;
        lost.fatal = true;
        OnError(std::move(lost));
        return;
    }
    Deliver(data, www, www->Read(wwwResult, response, error));
}

// Order matters here: the loader is told first, then the result is marked fatal or not, then
// caller and presenter hear of it, and the request is disposed of last. A failed answer with no
// _isCheckRecv and no loader is not made fatal here, so the queue moves on after it.
void WebConnector::Deliver(const WebFormatPtr& data, const WWWDataPtr& www, NetResult result) {
    WWWLoader* loader = www->_loader.Get();
    if (loader) {
        // A block is an accepted answer (the box that follows takes over).
        if (result.ok() || result.blocked())
            loader->Ack(www.get());
        else
            loader->OnFailed();
    }
    if (result.blocked()) {
        // The server refuses this client: the error box with the block's text, no code.
        result.fatal = true;
    } else if (!result.ok() && (data->_isCheckRecv || loader)) {
        result.fatal = true;
        // The prefix tells whether the server was reached: "C" when it was, "N" when it was not,
        // followed by the code for the request's type.
        result.errorCode =
            std::string(result.reached ? "C" : "N") + WWWErrorCode::GetErrorCode(www->TypeName());
    }
    if (result.fatal) {
        // Stopped before anyone hears of it, so that nothing new goes out of
        // the caller's handling; the request itself is kept to be told.
        if (_currentFormat == data) _currentFormat.reset();
        Stop();
        www->Report(result);
        if (NetPresenter* presenter = NetPresenter::Current()) presenter->Present(result);
    } else {
        www->Report(result);
        // An asynchronous request never held the slot, so clearing here would dispose of an
        // unrelated queued request.
        if (!www->_async) Clear();
        if (NetPresenter* presenter = NetPresenter::Current()) presenter->Present(result);
    }
    www->Dispose();
}

void WebConnector::OnError(NetResult result) {
    Stop();
    result.fatal = true;
    if (NetPresenter* presenter = NetPresenter::Current()) presenter->Present(result);
}

void WebConnector::Start(eType type) {
    if (type == eType::normal) SetState(true);
}

void WebConnector::Stop() {
    SetState(false);
}

void WebConnector::SetState(bool bState) {
    // Starting may create the connector, while stopping only looks for one, so that a Stop does
    // not make a connector just to switch it off.
    if (WebConnector* c = bState ? Instance() : Find()) c->SetStateOf(bState);
}

void WebConnector::SetStateOf(bool bState) {
    // The queue is moved to a local first, so that a Dispose which reaches back into the connector
    // cannot change the list being walked.
    auto queue = std::move(_requestQueue);
    for (auto& format : queue)
        if (WWWDataPtr www = format ? format->_www.lock() : nullptr) www->Dispose();
    _isActive = bState;
    _requestQueue.clear();
    Clear();
}

bool WebConnector::GetClearState() {
    const WebConnector* c = Find();
    if (!c) return true;
    return c->_requestQueue.empty() && !c->_currentFormat && c->_transports.empty();
}

bool WebConnector::IsClearForSceneChange() {
    const WebConnector* c = Find();
    if (!c) return true;
    if (!c->_requestQueue.empty() || c->_currentFormat) return false;
    // A fire-and-forget request (asynchronous, of no loader) never holds a
    // scene change: it goes on, or is dropped, on the connector's own object.
    for (const auto& request : c->_transports)
        if (!request->IsFireAndForget()) return false;
    return true;
}

// Only queued requests are searched, not the one in the slot or an asynchronous one on its way.
// The copy shares its formats with the queue, so resetting _www empties the queued entry too; the
// entry itself stays until Update takes it, finds no request and clears it.
bool WebConnector::RemoveQueue(const WWWData* www) {
    if (!www) return false;
    auto copy = _requestQueue;
    for (auto& format : copy) {
        WWWDataPtr queued = format ? format->_www.lock() : nullptr;
        if (queued && queued.get() == www && !queued->disposed()) {
            queued->Dispose();
            format->_www.reset();
            return true;
        }
    }
    return false;
}

// Unlike the overload above, this goes on after a match and removes each queued request of the
// class.
bool WebConnector::RemoveQueue(const std::string& className) {
    bool found = false;
    auto copy = _requestQueue;
    for (auto& format : copy) {
        WWWDataPtr www = format ? format->_www.lock() : nullptr;
        if (www && !www->disposed() && className == www->TypeName()) {
            www->Dispose();
            format->_www.reset();
            found = true;
        }
    }
    return found;
}

void WebConnector::Clear() {
    // The slot is emptied before Dispose, so a nested call to Clear finds nothing left to do.
    WebFormatPtr current = std::move(_currentFormat);
    _currentFormat.reset();
    if (current)
        if (WWWDataPtr www = current->_www.lock()) www->Dispose();
}

void WebConnector::AttachPingChecker() {
    if (_pingChecker) return;
    GameObject* child = GameObject::Create(pingChecker::kTypeName, gameObject());
    pingChecker* checker = child->AddComponent<pingChecker>();
    _pingChecker = Handle<pingChecker>(checker);
    std::string setting = Config::GetConnectConfig("PING_CHECKER");
    // Without the setting the checker exists but keeps its default inactive state, so it sends no
    // probes.
    if (setting.empty()) return;
    checker->Configure(setting);
}

void WebConnector::RegisterLoader(WWWLoader* loader) {
    if (!loader) return;
    // A loader that registers again is ignored, so it appears once in the list.
    for (auto& l : _WWWLoader)
        if (l.Get() == loader) return;
    _WWWLoader.emplace_back(loader);
}
