/*
 * Sends one web format over HTTP and delivers the decoded answer to a callback. Request creates
 * the transport, lists it with the connector and starts the routine WWW, which builds the form,
 * waits for the transfer, has a worker decrypt and parse the body, and calls back at the end of a
 * frame. The connector's list and the routine's own argument both keep the transport alive, and it
 * leaves the list before the callback runs.
 */
#include "network/WWWRequest.h"

#include <chrono>
#include <cstdio>

#include "data/Admission.h"
#include "engine/BackgroundTask.h"
#include "engine/GameObject.h"
#include "framework/base/Crypto.h"
#include "framework/base/Log.h"
#include "framework/base/Util.h"
#include "network/WWWData.h"
#include "network/WWWLoader.h"

namespace {

// The parameter text as the log shows it: in plain form.
std::string PlainParam(const WebFormat& data, bool bEncrypt) {
    if (!bEncrypt) return data._reqParam;
    // _reqParam is already encrypted by the time it gets here, so the log needs it turned back.
    auto plain = Crypto::AES::Decrypt(data._reqParam);
    return plain ? *plain : std::string("(unreadable)");
}

}  // namespace

std::string WWWRequest::gettimestamp() {
    using namespace std::chrono;
    const int64_t ms = Util::gettimeof64bit();
    // Rounds down for times before 1970 as well, so that rest is never negative: -1 ms gives day
    // -1 and rest 86,399,999, the last millisecond of 1969-12-31. Plain division would give day 0
    // and a negative rest.
    const int64_t days = ms >= 0 ? ms / 86'400'000 : -((-ms + 86'399'999) / 86'400'000);
    const int64_t rest = ms - days * 86'400'000;
    year_month_day ymd{sys_days{std::chrono::days{days}}};
    // Twelve-hour clock without a morning or afternoon mark: 00:05 and 12:05 both print as 12:05,
    // and 13:05 as 01:05.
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
    // Goes in as it stands, being encrypted already when bEncrypt is set; only the request key is
    // encrypted here.
    form.emplace_back("inputParam", data._reqParam);
    if (!requestKey.empty())
        form.emplace_back("requestKey", bEncrypt ? Crypto::AES::Encrypt(requestKey) : requestKey);
    return form;
}

namespace {
// Drops every backslash, then the first and last characters, without testing that these are
// quotes: "ab\/c=" in quotes becomes ab/c= without them. Other escapes are not decoded (\n would
// leave the letter n). Fewer than two characters give nullopt, and a bare pair of quotes gives an
// empty text.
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

// Takes the key as an argument, so a worker can call it with a key read beforehand on the main
// thread.
std::optional<std::string> WWWRequest::UnwrapAnswer(std::string_view body, const std::string& key) {
    const std::optional<std::string> inner = Unquoted(body);
    if (!inner) return std::nullopt;
    return Crypto::AES::Decrypt(*inner, key);
}

void WWWRequest::Request(WebFormatPtr data, bool bEncrypt, WebConnector::CallBack callBack) {
    WebConnector* connector = WebConnector::Instance();
    if (!connector) {
        // Without a connector the callback runs at once, inside this call; otherwise it comes
        // later, from the routine.
        if (callBack) callBack(data, false, "", "no connector");
        return;
    }
    auto request = std::make_shared<WWWRequest>();
    request->_data = std::move(data);
    request->_bEncrypt = bEncrypt;
    request->_callBack = std::move(callBack);
    // Counted per transport, so sending the same format again raises it further.
    if (request->_data) ++request->_data->_tryCount;
    connector->_transports.push_back(request);
    connector->StartRoutine(request->WWW(request, Handle<WebConnector>(connector)));
}

// Stops a transfer still under way when the transport goes early; WWW resets _request once it is
// done with it.
WWWRequest::~WWWRequest() {
    if (_request) _request->Abort();
}

// An asynchronous request that belongs to a loader does not count, since the loader waits for it.
// The answer is also false once the request object is gone.
bool WWWRequest::IsFireAndForget() const {
    const WWWDataPtr www = _data ? _data->_www.lock() : nullptr;
    return www && www->_async && !www->_loader;
}

int64_t WWWRequest::MaxAnswerBytes() {
    return Admission::AnswerBytes();
}

Routine WWWRequest::WWW(std::shared_ptr<WWWRequest> self, Handle<WebConnector> connectorHandle) {
    // The routine belongs to the connector: it ends with it, and so does this
    // transport. (A member routine: clang 14 cannot build a static one that
    // takes a shared pointer under the fuzzing sanitizers.)
    WWWRequest& t = *this;
    const int64_t start = Util::gettimeof64bit();
    WebFormatPtr data = t._data;
    const bool isPost = [&] {
        const WWWDataPtr www = data->_www.lock();
        return !www || www->_isPost;
    }();
    auto leave = [&] {
        // Through the handle, because the connector may be gone by then; self still holds the
        // transport after it is erased from the list.
        if (WebConnector* c = connectorHandle.Get()) std::erase(c->_transports, self);
    };
    auto& request = t._request;
    const bool encrypt = t._bEncrypt;
    if (isPost) {
        Log::Normal(gettimestamp() + " " + data->_URL +
                    " Input: " + Admission::Prefix(PlainParam(*data, encrypt), kLogChars));
        const WebConnector* connector = WebConnector::Find();
        request = HttpRequest::PostForm(data->_URL,
                                        BuildForm(*data, connector ? connector->_requestKey : "", encrypt));
    } else {
        request = HttpRequest::Get(data->_URL);
    }
    // An answer is a short record: the transfer stops at the cap.
    const Admission::Rule rule{"answer of " + data->_URL, MaxAnswerBytes(), "", Admission::Kind::QuotedText};
    // The limit has to be in place before Send; Check applies the same rule to the finished
    // transfer.
    Admission::Limit(*request, rule);
    request->Send();
    co_await WaitFor(request);

    std::string error = Admission::Check(*request, rule);
    // Unwrapping, decrypting and parsing run on a worker, so that no answer
    // holds a frame; the key is read here, on the main thread.
    struct Decoded {
        std::optional<std::string> text;
        std::shared_ptr<const nlohmann::json> json;
    };
    // Shared with the worker, so the result stays valid if the routine ends first. The routine
    // reads it only after waiting for the task.
    auto decoded = std::make_shared<Decoded>();
    if (error.empty()) {
        const std::optional<std::string> key = Crypto::AES::Key();
        BackgroundTaskPtr task =
            BackgroundTask::Run([decoded, key = key.value_or(""), body = request->TakeBody()]() {
                decoded->text = UnwrapAnswer(
                    std::string_view(reinterpret_cast<const char*>(body.data()), body.size()), key);
                if (!decoded->text) return false;
                auto json =
                    std::make_shared<nlohmann::json>(nlohmann::json::parse(*decoded->text, nullptr, false));
                // Text that is not a JSON object leaves json null but still counts as delivered:
                // WWWData::Read then finds no _answer, parses the text itself and reports
                // BadResponse.
                if (!json->is_discarded() && json->is_object()) decoded->json = std::move(json);
                return true;
            });
        // The body has been moved into the task, so the request can be released while the worker
        // runs.
        request.reset();
        co_await WaitFor(task);
        if (!decoded->text) error = NetResult::kUnreadableAnswer;
    }
    request.reset();
    WebConnector::CallBack callBack = t._callBack;
    if (decoded->text) {
        data->_answer = decoded->json;
        // The log keeps a short prefix: an answer is outside text of any size.
        Log::Normal(gettimestamp() + " " + data->_URL +
                    " Output: " + Admission::Prefix(*decoded->text, kLogChars));
        Log::Normal("ReqTime : " + std::to_string(Util::gettimeof64bit() - start));
        co_await EndOfFrame();
        // Before the callback, so that anything it does with the connector no longer finds this
        // transport in the list.
        leave();
        if (callBack) callBack(data, true, *decoded->text, "");
    } else {
        Log::Normal("www Request Error - " + error + ", " + data->_URL);
        co_await EndOfFrame();
        Log::Warning(error);
        leave();
        if (callBack) callBack(data, false, "", error);
    }
}
