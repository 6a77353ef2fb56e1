// The client side of the game-server protocol. A request (WWWData, a plain
// object made by Add<T>()) sends itself with Req(); the connector queues it,
// lets one queued request at a time go out after a reachability check
// (CheckNet), hands it to the transport (WWWRequest, whose routines run on
// this component) and reads the answer into a NetResult. That goes to the
// request's caller, to the loader that batched it, and then to the
// presenter above this layer (NetPresenter), which shows what the player
// sees. A failure that must stop the connector (a refused or unanswered
// request that expects an answer, a blocked client) stops it here and
// reaches the presenter marked fatal: the error box, then "Title".
// Asynchronous requests skip the queue and the check.
//
// One connector per eType lives on the object "WebConnector" + type name
// ("WebConnectornormal"), kept across scene loads. What the protocol keeps
// process-wide (server addresses, the request key, the repeat filter's
// entries, the shared indicators) lives on the normal connector.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "network/CheckRequestSpanTime.h"
#include "network/NetResult.h"
#include "network/WWWData.h"
#include "network/WWWErrorCode.h"
#include "network/WebFormat.h"

class CheckNet;
class ReqParam;
class WWWLoader;
class WWWRequest;
class pingChecker;

class WebConnector : public Component {
    QD_COMPONENT(WebConnector)
  public:
    enum class eType : int { normal = 0, size = 1 };
    static const char* TypeName(eType type);

    static constexpr int MAINTERNANCE_LANG_ID = 46049;
    static constexpr int CHECK_NET_LANG_ID = 46050;
    static constexpr int FAILED_NET_LANG_ID = 46051;
    static constexpr int CHECK_VERSION_LANG_ID = 46052;
    static constexpr int BLOCKED_USER_LANG_ID = 46054;
    static constexpr int EVENT_BUFF_LANG_ID = 46064;
    static constexpr int kTryMaxCount = 3;
    static constexpr int kCheckAttempts = 255;

    // The transport's answer: (request, no transport error, decrypted text).
    // The transport's error text (empty on success) follows.
    using CallBack = std::function<void(WebFormatPtr data, bool wwwResult, const std::string& response,
                                        const std::string& error)>;

    // The normal connector, made on first use.
    static WebConnector* Instance() { return GetInstance(eType::normal); }
    static WebConnector* GetInstance(eType type);
    // The connector of that type when it exists; never makes one.
    static WebConnector* Find(eType type = eType::normal);

    // A new request of class T, ready to fill and send; the caller holds it
    // until Req(), the connector while it is queued or in flight.
    template <class T>
    std::shared_ptr<T> Add() {
        auto www = std::make_shared<T>();
        www->init();
        return www;
    }

    static void setConnectInfo(bool https, const std::string& IP, int port);
    static void setConnectPingInfo(const std::string& IP, int port);
    static WebFormatPtr getWebFormat(const std::string& url, ReqParam* request, int tryCount, bool checkRecv);
    static std::string getConnectURL(const ReqParam* request, const std::string& contensURL);

    void Request(WebFormatPtr data);
    void Check(std::function<void(bool)> callBack, bool bIndicator, bool bMsgBox, int retryCount);
    void callBack(WebFormatPtr data, bool wwwResult, const std::string& response,
                  const std::string& error = "");

    // A fatal result: stops the connector and hands the result to the presenter.
    static void OnError(NetResult result);

    // Start (same as SetState(true)) and Stop (SetState(false)) drop
    // everything queued and in flight.
    static void Start(eType type = eType::normal);
    static void Stop();
    static void SetState(bool bState);
    static void Login() { Start(); }
    void Connect() {}
    bool isActive() const { return _isActive; }

    // True when the normal connector has nothing queued, nothing in flight
    // and no transport running (or does not exist).
    static bool GetClearState();
    // What the scene director waits for: the same, except that the transport
    // of a fire-and-forget request (asynchronous, of no loader) does not
    // count, so a scene change never waits for one.
    static bool IsClearForSceneChange();

    bool RemoveQueue(const WWWData* www);
    bool RemoveQueue(const std::string& className);
    template <class T>
    bool RemoveQueue() {
        return RemoveQueue(std::string(T::kTypeName));
    }
    void Clear();
    void AttachPingChecker();

    void RegisterLoader(WWWLoader* loader);
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Settings shared by every connector (kept on the normal one).
    std::string _requestKey;
    bool _HTTPS = false;
    std::string _defaultURL;
    std::string _pingURL;
    bool _isCrypto = true;
    Handle<CheckNet> _checkNet;
    Handle<pingChecker> _pingChecker;
    std::unordered_map<std::string, CheckRequestSpanTime::Entry> _spanTimes;
    WWWErrorCode::Table _errorCodes;
    std::unordered_map<std::string, std::string> _errorCodeCache;
    Handle<GameObject> _objWaiting;
    Handle<GameObject> _shopWaitingObj;

    bool _isActive = false;
    std::vector<Handle<WWWLoader>> _WWWLoader;
    WebFormatPtr _currentFormat;
    std::deque<WebFormatPtr> _requestQueue;
    // The transports running (queued or asynchronous requests on their way).
    std::vector<std::shared_ptr<WWWRequest>> _transports;

  private:
    void EndCheckNet(bool isResult);
    void Request();
    void Send(const WebFormatPtr& data);
    void SetStateOf(bool bState);
    // The result of an answer, told to the request's caller, its loader and the presenter.
    void Deliver(const WebFormatPtr& data, const WWWDataPtr& www, NetResult result);
};
