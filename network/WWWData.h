// Base of every request class. A request is a plain object made by the
// connector (WebConnector::Add<T>() gives a shared pointer), filled through
// GetReq<T>() and sent with Req(); the connector holds it while it is queued
// or in flight and hands the answer to Result(), which decodes the
// acknowledge record, reads its result state and calls the request's
// callback. What came of it reaches `_onResult` once, as a NetResult, also
// when the request goes without an answer (dropped, cancelled, unreachable).
//
// A request class overrides Ack() to return its own record (normally
// GetAck<ItsAck>()); the base returns none, so an answer is then judged a
// failure. A request class names itself with QD_REQUEST.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "network/AckParam.h"
#include "network/NetResult.h"
#include "network/ReqParam.h"
#include "network/WWWState.h"
#include "network/WebFormat.h"

#define QD_REQUEST(Class)                            \
  public:                                            \
    static constexpr const char* kTypeName = #Class; \
    const char* TypeName() const override {          \
        return kTypeName;                            \
    }                                                \
                                                     \
  private:

class UIButton;
class WWWLoader;

class WWWData : public std::enable_shared_from_this<WWWData> {
  public:
    static constexpr const char* kTypeName = "WWWData";
    virtual const char* TypeName() const { return kTypeName; }

    using STATE = WWWState;
    using AckCallBack = std::function<void(WWWData*)>;
    using ResultCallBack = std::function<void(const NetResult&)>;

    static constexpr const char* kIndicatorPath = "Common/Indicator/";
    static constexpr const char* kIndicatorName = "Prefab_Indicator";

    // "api/{0}/" with the class name minus every "WWW".
    static std::string PathOf(const std::string& className);

    // A server's text for a box or message: capped to this many bytes.
    static constexpr size_t kMaxServerTextBytes = 300;
    static std::string ServerText(const std::string& text);

    WWWData() = default;
    virtual ~WWWData() = default;
    WWWData(const WWWData&) = delete;
    WWWData& operator=(const WWWData&) = delete;

    // Unlocks its buttons, removes its indicator, lets the connector drop it
    // and reports "Dropped" to `_onResult` when nothing was reported yet.
    virtual void Dispose();
    virtual void init();
    virtual bool Correction() { return true; }
    virtual void Req();
    // Reads the state: true when accepted. What the state asks to show goes
    // to `_notice` (a class may show a server's box as a message instead).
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

    // The transport's outcome read into a typed result (the connector calls
    // this); Result() is its verdict alone.
    NetResult Read(bool wwwResult, const std::string& response, const std::string& error = "");
    bool Result(bool wwwResult, const std::string& response) { return Read(wwwResult, response).ok(); }
    // Reports `result` to `_onResult`, once.
    void Report(const NetResult& result);

    WebFormatPtr getFormat() const { return _webFormat; }
    void BtnLock(UIButton* button);
    void BtnUnLock();
    bool disposed() const { return _disposed; }

    void createIndicator();
    void removeIndicator();
    static void createStaticIndicator();
    static void removeStaticIndicator();
    static void createShopIndicator();
    static void removeShopIndicator();

    std::string _path;
    WebFormatPtr _webFormat;
    AckCallBack _callBack;
    ResultCallBack _onResult;
    Handle<WWWLoader> _loader;
    bool _async = false;
    bool _isPost = true;
    std::shared_ptr<ReqParam> _reqParam;
    std::shared_ptr<AckParam> _ackParam;
    std::vector<Handle<UIButton>> _reqButton;
    std::string _res;
    NetNotice _notice;  // what the last answer's state asks to show

  private:
    nlohmann::json _resJson;  // the answer parsed once, for GetAck
    bool _disposed = false;
    bool _reported = false;
};

using WWWDataPtr = std::shared_ptr<WWWData>;
