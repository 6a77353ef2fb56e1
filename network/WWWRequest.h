// Carries one request to the game server and its answer back: a plain
// object in the connector's list of transports for as long as the request is
// in flight (the connector is not idle while one exists), driven by a
// routine on the connector. A POST form with "inputParam"
// (and "requestKey" when the connector has one), or a plain GET; the answer
// is a quoted Base64 text of the encrypted acknowledge record, unwrapped and
// decrypted whatever the request's own encryption flag says. Answers are
// capped ("server.maxAnswerBytes", 256 KiB), decoded on a worker thread and
// only a short prefix of them reaches the log.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Routine.h"
#include "engine/http/HttpRequest.h"
#include "network/WebConnector.h"
#include "network/WebFormat.h"

class WWWRequest {
  public:
    static void Request(WebFormatPtr data, bool bEncrypt, WebConnector::CallBack callBack);
    ~WWWRequest();

    // The form of a POST: "inputParam", then "requestKey" when one is set.
    static HttpFields BuildForm(const WebFormat& data, const std::string& requestKey, bool bEncrypt);
    // The answer body without its quotes and escapes, decrypted; nullopt
    // when it is too short, not Base64 or does not decrypt.
    static std::optional<std::string> UnwrapAnswer(std::string_view body);
    // The same with the key given (no setting read, nothing logged): for a worker thread.
    static std::optional<std::string> UnwrapAnswer(std::string_view body, const std::string& key);
    // Outside text in a log line: at most this many bytes of it.
    static constexpr size_t kLogChars = 300;

    // "yyyy-MM-dd hh:mm:ss.fff" of the local clock (12-hour).
    static std::string gettimestamp();

    // An asynchronous request of no loader: nothing waits for it, so the
    // connector counts as clear while it is in flight.
    bool IsFireAndForget() const;
    // The cap on an answer's body ("server.maxAnswerBytes").
    static int64_t MaxAnswerBytes();

    bool _bEncrypt = true;
    WebFormatPtr _data;
    WebConnector::CallBack _callBack;

  private:
    // Runs on the connector, holding `self`; ends by leaving its list of transports.
    Routine WWW(std::shared_ptr<WWWRequest> self, Handle<WebConnector> connector);
    HttpRequestPtr _request;
};
