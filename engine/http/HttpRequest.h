// One HTTP request (GET, HEAD or a POST form) and its response, as an
// operation that routines wait for:
//
//   auto request = HttpRequest::Get(url);
//   request->SetHeader("Cache-Control", "no-store");
//   request->Send();                       // handed to the engine's HttpClient
//   WaitFor wait(request);
//   co_await wait;
//   if (!request->failed()) Use(request->text());
//   else Debug::Log(request->error());
//
// failed() holds for a transport error (refused, cut, timed out, certificate,
// body over the limit, redirect to another scheme) and for a status of 400 or
// more; the status, headers and body of such a response stay readable.
// The limits start from the deployment settings (HttpLimits::FromSettings)
// and may be changed before Send.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/AsyncOperation.h"

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpLimits {
    float connectTimeout = 10.0f;   // seconds to establish the connection (and TLS)
    float transferTimeout = 30.0f;  // seconds a transfer may go without receiving a byte
    float requestTimeout = 600.0f;  // seconds for the whole request
    int64_t maxBodyBytes = 256ll * 1024 * 1024;

    // The ranges a setting must lie in; outside them the value above holds.
    static constexpr float kMinSeconds = 0.1f;
    static constexpr float kMaxConnectSeconds = 300.0f;
    static constexpr float kMaxTransferSeconds = 3600.0f;
    static constexpr float kMaxRequestSeconds = 86400.0f;
    static constexpr int64_t kMaxBodyBytes = 4ll * 1024 * 1024 * 1024;

    // "http.connectTimeout", "http.transferTimeout", "http.requestTimeout"
    // (seconds) and "http.maxBodyBytes", each falling back to the value above
    // when missing, not a number or out of its range (with a warning line).
    static HttpLimits FromSettings();
};

class HttpRequest : public AsyncOperation, public std::enable_shared_from_this<HttpRequest> {
  public:
    enum class Method { Get, Head, Post };

    static std::shared_ptr<HttpRequest> Get(std::string url);
    static std::shared_ptr<HttpRequest> Head(std::string url);
    // Body "application/x-www-form-urlencoded" of the fields, in order.
    static std::shared_ptr<HttpRequest> PostForm(std::string url, HttpFields fields);

    HttpRequest(Method method, std::string url);

    // Replaces a header of the same name (case-insensitive).
    void SetHeader(std::string name, std::string value);
    HttpLimits limits;

    // Starts the transfer on the current engine's client. A second call, or a
    // call after Abort, does nothing. Without an engine the request fails at once.
    void Send();
    // Ends a transfer in flight; the request fails with "aborted".
    void Abort();

    Method method() const { return _method; }
    const std::string& url() const { return _url; }
    const HttpFields& headers() const { return _headers; }
    const std::string& postBody() const { return _postBody; }
    bool sent() const { return _sent; }

    // --- the response ---
    long responseCode() const { return _responseCode; }  // 0 before a status line arrived
    // Headers of the last response (after redirects), in order, as received.
    const HttpFields& responseHeaders() const { return _responseHeaders; }
    // The first header of that name (case-insensitive), or "".
    std::string GetResponseHeader(std::string_view name) const;
    // The "Content-Length" of the response; -1 when it gave none.
    int64_t contentLength() const { return _contentLength; }
    const std::vector<uint8_t>& body() const { return _body; }
    std::vector<uint8_t> TakeBody() { return std::move(_body); }
    std::string text() const { return std::string(_body.begin(), _body.end()); }
    uint64_t downloadedBytes() const { return _body.size(); }

    static std::string EncodeForm(const HttpFields& fields);
    // Percent-encoding of everything but letters, digits and "-._~" (a space is "%20").
    static std::string Escape(std::string_view text);

  private:
    friend class HttpClient;
    friend struct HttpTransfer;

    Method _method;
    std::string _url;
    HttpFields _headers;
    std::string _postBody;
    bool _sent = false;

    long _responseCode = 0;
    HttpFields _responseHeaders;
    int64_t _contentLength = -1;
    std::vector<uint8_t> _body;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;
