#include "network/WWWRequest.h"

#include <chrono>
#include <cstdio>

#include "data/Admission.h"
#include "engine/BackgroundTask.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "framework/base/Crypto.h"
#include "framework/base/Log.h"
#include "framework/base/Util.h"
#include "network/WWWData.h"
#include "network/WWWLoader.h"

QD_REGISTER_COMPONENT(WWWRequest)

namespace {

// The parameter text as the log shows it: in plain form.
std::string PlainParam(const WebFormat& data, bool bEncrypt) {
    if (!bEncrypt) return data._reqParam;
    auto plain = Crypto::AES::Decrypt(data._reqParam);
    return plain ? *plain : std::string("(unreadable)");
}

}  // namespace

std::string WWWRequest::gettimestamp() {
    using namespace std::chrono;
    const int64_t ms = Util::gettimeof64bit();
    const int64_t days = ms >= 0 ? ms / 86'400'000 : -((-ms + 86'399'999) / 86'400'000);
    const int64_t rest = ms - days * 86'400'000;
    year_month_day ymd{sys_days{std::chrono::days{days}}};
    int hour = static_cast<int>(rest / 3'600'000) % 12;
    if (hour == 0) hour = 12;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d.%03d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), hour,
                  static_cast<int>(rest / 60'000 % 60), static_cast<int>(rest / 1000 % 60),
                  static_cast<int>(rest % 1000));
    return buf;
}

HttpFields WWWRequest::BuildForm(const WebFormat& data, const std::string& requestKey, bool bEncrypt) {
    HttpFields form;
    form.emplace_back("inputParam", data._reqParam);
    if (!requestKey.empty())
        form.emplace_back("requestKey", bEncrypt ? Crypto::AES::Encrypt(requestKey) : requestKey);
    return form;
}

namespace {
std::optional<std::string> Unquoted(std::string_view body) {
    std::string text;
    text.reserve(body.size());
    for (char c : body)
        if (c != '\\') text.push_back(c);
    if (text.size() < 2) return std::nullopt;
    return text.substr(1, text.size() - 2);
}
}  // namespace

std::optional<std::string> WWWRequest::UnwrapAnswer(std::string_view body) {
    const std::optional<std::string> inner = Unquoted(body);
    if (!inner) return std::nullopt;
    return Crypto::AES::Decrypt(*inner);
}

std::optional<std::string> WWWRequest::UnwrapAnswer(std::string_view body, const std::string& key) {
    const std::optional<std::string> inner = Unquoted(body);
    if (!inner) return std::nullopt;
    return Crypto::AES::Decrypt(*inner, key);
}

void WWWRequest::Request(WebFormatPtr data, bool bEncrypt, WebConnector::CallBack callBack) {
    WebConnector* connector = WebConnector::Instance();
    if (!connector) {
        if (callBack) callBack(data, false, "");
        return;
    }
    WWWRequest* request = connector->gameObject()->AddComponent<WWWRequest>();
    request->_data = std::move(data);
    request->_bEncrypt = bEncrypt;
    request->_callBack = std::move(callBack);
    request->Request();
}

void WWWRequest::Request() {
    if (_data) ++_data->_tryCount;
    StartRoutine(WWW());
}

bool WWWRequest::IsFireAndForget() const {
    const WWWData* www = _data ? _data->_www.Get() : nullptr;
    return www && www->_async && !www->_loader;
}

int64_t WWWRequest::MaxAnswerBytes() {
    return Admission::AnswerBytes();
}

Routine WWWRequest::WWW() {
    const int64_t start = Util::gettimeof64bit();
    WebFormatPtr data = _data;
    const WWWData* www = data->_www.Get();
    const bool isPost = !www || www->_isPost;
    if (isPost) {
        Log::Normal(gettimestamp() + " " + data->_URL +
                    " Input: " + Admission::Prefix(PlainParam(*data, _bEncrypt), kLogChars));
        const WebConnector* connector = WebConnector::Find();
        _request = HttpRequest::PostForm(
            data->_URL, BuildForm(*data, connector ? connector->_requestKey : "", _bEncrypt));
    } else {
        _request = HttpRequest::Get(data->_URL);
    }
    // An answer is a short record: the transfer stops at the cap.
    const Admission::Rule rule{"answer of " + data->_URL, MaxAnswerBytes(), "", Admission::Kind::QuotedText};
    Admission::Limit(*_request, rule);
    _request->Send();
    co_await WaitFor(_request);

    std::string error = Admission::Check(*_request, rule);
    // Unwrapping, decrypting and parsing run on a worker, so that no answer
    // holds a frame; the key is read here, on the main thread.
    struct Decoded {
        std::optional<std::string> text;
        std::shared_ptr<const nlohmann::json> json;
    };
    auto decoded = std::make_shared<Decoded>();
    if (error.empty()) {
        const std::optional<std::string> key = Crypto::AES::Key();
        BackgroundTaskPtr task =
            BackgroundTask::Run([decoded, key = key.value_or(""), body = _request->TakeBody()]() {
                decoded->text = UnwrapAnswer(
                    std::string_view(reinterpret_cast<const char*>(body.data()), body.size()), key);
                if (!decoded->text) return false;
                auto json =
                    std::make_shared<nlohmann::json>(nlohmann::json::parse(*decoded->text, nullptr, false));
                if (!json->is_discarded() && json->is_object()) decoded->json = std::move(json);
                return true;
            });
        _request.reset();
        co_await WaitFor(task);
        if (!decoded->text) error = "the answer could not be unwrapped or decrypted";
    }
    _request.reset();
    WebConnector::CallBack callBack = _callBack;
    if (decoded->text) {
        data->_answer = decoded->json;
        // The log keeps a short prefix: an answer is outside text of any size.
        Log::Normal(gettimestamp() + " " + data->_URL +
                    " Output: " + Admission::Prefix(*decoded->text, kLogChars));
        Log::Normal("ReqTime : " + std::to_string(Util::gettimeof64bit() - start));
        co_await EndOfFrame();
        if (callBack) callBack(data, true, *decoded->text);
        GameObject::Destroy(this);
    } else {
        Log::Normal("www Request Error - " + error + ", " + data->_URL);
        co_await EndOfFrame();
        Log::Warning(error);
        if (callBack) callBack(data, false, "");
        GameObject::Destroy(this);
    }
}

void WWWRequest::OnDestroy() {
    if (_request) _request->Abort();
}
