// Base of every request class. A request is a component added to the
// connector's object (WebConnector::Add<T>()), filled through GetReq<T>()
// and sent with Req(); the connector hands the answer to Result(), which
// decodes the acknowledge record, applies the result state and calls the
// request's callback.
//
// A request class overrides Ack() to return its own record (normally
// GetAck<ItsAck>()); the base returns none, so an answer is then judged a
// failure.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "network/AckParam.h"
#include "network/ReqParam.h"
#include "network/WWWState.h"
#include "network/WebFormat.h"

class GameObject;
class UIButton;
class WWWLoader;

class WWWData : public Component {
    QD_COMPONENT(WWWData)
  public:
    using STATE = WWWState;
    using AckCallBack = std::function<void(WWWData*)>;

    static constexpr const char* kIndicatorPath = "Common/Indicator/";
    static constexpr const char* kIndicatorName = "Prefab_Indicator";

    // "api/{0}/" with the class name minus every "WWW".
    static std::string PathOf(const std::string& className);

    // A scene named by the server (STATE_CHANGE_SCENE): itself when the game
    // has it, else "Title" with a warning line ("Title" too when empty).
    static std::string SceneFromServer(const std::string& name);
    // A server's text for a box or message: capped to this many bytes.
    static constexpr size_t kMaxServerTextBytes = 300;
    static std::string ServerText(const std::string& text);
    // Turns off markup on the "Msg" label of a shown box or message.
    static void ShowPlain(GameObject* shown);

    void Awake() override;

    virtual void Dispose();
    virtual void init();
    virtual bool Correction() { return true; }
    virtual void Req();
    // Applies the state's client-side handling; false for a refused state.
    virtual bool GetAckState(AckParam& ack);
    virtual std::shared_ptr<AckParam> Ack() { return nullptr; }
    // False in the "Loading" scene.
    virtual bool isIndicator();

    template <class T>
    std::shared_ptr<T> GetReq() {
        auto t = WWWParam::Convert<T>(_reqParam);
        _reqParam = t;
        return t;
    }
    // The answer decoded as a T. The base fields come from the record the
    // result handling judged, since it may have rewritten the state.
    template <class T>
    std::shared_ptr<T> GetAck() {
        if (!_res.empty()) {
            auto t = std::make_shared<T>();
            t->FromJson(_resJson);
            if (_ackParam) static_cast<AckParam&>(*t) = static_cast<const AckParam&>(*_ackParam);
            _ackParam = t;
            _res.clear();
            return t;
        }
        auto t = WWWParam::Convert<T>(_ackParam);
        _ackParam = t;
        return t;
    }

    // Called by the connector with the transport's outcome.
    bool Result(bool wwwResult, const std::string& response);

    WebFormatPtr getFormat() const { return _webFormat; }
    void BtnLock(UIButton* button);
    void BtnUnLock();

    void createIndicator();
    void removeIndicator();
    static void createStaticIndicator();
    static void removeStaticIndicator();
    static void createShopIndicator();
    static void removeShopIndicator();

    std::string _path;
    WebFormatPtr _webFormat;
    AckCallBack _callBack;
    Handle<WWWLoader> _loader;
    bool _async = false;
    bool _isPost = true;
    std::shared_ptr<ReqParam> _reqParam;
    std::shared_ptr<AckParam> _ackParam;
    std::vector<Handle<UIButton>> _reqButton;
    std::string _res;

  private:
    nlohmann::json _resJson;  // the answer parsed once, for GetAck
    bool _initDone = false;
};
