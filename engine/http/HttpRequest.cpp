/*
 * Builds requests and hands them to the current engine's HTTP client. The factories create a
 * shared request with limits read from the settings, headers and limits can be adjusted before
 * Send, and Send passes a shared reference to the client, which keeps the request alive during the
 * transfer. Form encoding and the lookup of headers regardless of case are done here too.
 */
#include "engine/http/HttpRequest.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Settings.h"
#include "engine/http/HttpClient.h"

namespace {

// Compares header names regardless of case. The casts matter because tolower is undefined for
// negative char values.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Letters, digits and "-._~" stay, the rest is %XX; in a form a space is "+".
void AppendEncoded(std::string& out, std::string_view text, bool form) {
    // Works byte by byte, so a multi-byte UTF-8 character becomes several escapes. The high four
    // bits pick the first digit and the low four the second: '&' is 0x26 and gives "%26".
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else if (form && c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}

}  // namespace

HttpLimits HttpLimits::FromSettings() {
    // Each value is checked to its range where it is read: a value outside it
    // (or not a number) gives the default with a warning line, so no setting
    // can turn into a time-out or size the transfer code cannot hold.
    HttpLimits limits;
    limits.connectTimeout =
        Settings::GetFloat("http.connectTimeout", limits.connectTimeout, kMinSeconds, kMaxConnectSeconds);
    limits.transferTimeout =
        Settings::GetFloat("http.transferTimeout", limits.transferTimeout, kMinSeconds, kMaxTransferSeconds);
    limits.requestTimeout =
        Settings::GetFloat("http.requestTimeout", limits.requestTimeout, kMinSeconds, kMaxRequestSeconds);
    // An absent or empty setting keeps the default without a warning.
    const std::string max = Settings::Get("http.maxBodyBytes");
    if (!max.empty()) {
        char* end = nullptr;
        // Cleared first because strtoll sets errno on overflow but never resets it. Requiring the
        // end of the text refuses "10MB" as a whole rather than reading it as 10.
        errno = 0;
        const long long v = std::strtoll(max.c_str(), &end, 10);
        if (end && *end == '\0' && errno == 0 && v > 0 && v <= kMaxBodyBytes)
            limits.maxBodyBytes = v;
        else
            Debug::LogWarning("Setting http.maxBodyBytes is not a number from 1 to " +
                              std::to_string(kMaxBodyBytes) + ": " + max);
    }
    return limits;
}

// The settings are read for each new request, so a changed setting applies to requests made
// afterwards.
HttpRequest::HttpRequest(Method method, std::string url)
    : limits(HttpLimits::FromSettings()), _method(method), _url(std::move(url)) {}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
    return std::make_shared<HttpRequest>(Method::Get, std::move(url));
}

std::shared_ptr<HttpRequest> HttpRequest::Head(std::string url) {
    return std::make_shared<HttpRequest>(Method::Head, std::move(url));
}

// The body is encoded here, so later changes to the caller's fields do not reach it.
std::shared_ptr<HttpRequest> HttpRequest::PostForm(std::string url, HttpFields fields) {
    auto request = std::make_shared<HttpRequest>(Method::Post, std::move(url));
    request->_postBody = EncodeForm(fields);
    request->SetHeader("Content-Type", "application/x-www-form-urlencoded");
    return request;
}

// Fields keep their order and duplicates stay: a = "1 2" and b = "" give "a=1+2&b=". Even an empty
// name and value add "=", so the emptiness test puts a separator before every field but the first.
std::string HttpRequest::EncodeForm(const HttpFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        AppendEncoded(out, name, true);
        out += '=';
        AppendEncoded(out, value, true);
    }
    return out;
}

// Meant for parts of an address: a space becomes "%20", and "/" is escaped as well, so a whole
// address must not be passed through it.
std::string HttpRequest::Escape(std::string_view text) {
    std::string out;
    AppendEncoded(out, text, false);
    return out;
}

// A second value for the same name replaces the first, keeping its place and the earlier spelling
// of the name.
void HttpRequest::SetHeader(std::string name, std::string value) {
    for (auto& header : _headers) {
        if (SameName(header.first, name)) {
            header.second = std::move(value);
            return;
        }
    }
    _headers.emplace_back(std::move(name), std::move(value));
}

// Gives the first match. A missing header and one with an empty value look the same to the caller.
std::string HttpRequest::GetResponseHeader(std::string_view name) const {
    for (const auto& header : _responseHeaders)
        if (SameName(header.first, name)) return header.second;
    return "";
}

// Works once per request: _sent is set before the checks, so a failed attempt is not repeated by
// calling again.
void HttpRequest::Send() {
    if (_sent || isDone()) return;
    _sent = true;
    if (!Engine::HasCurrent()) {
        Fail("no engine to send " + _url);
        return;
    }
    // The client needs a shared reference, which exists only when a shared_ptr already owns this
    // object; one on the stack fails here.
    std::shared_ptr<HttpRequest> self = weak_from_this().lock();
    if (!self) {
        Fail("a request must be made with make_shared to be sent: " + _url);
        return;
    }
    Engine::Current().http().Start(self);
}

void HttpRequest::Abort() {
    if (isDone()) return;
    if (_sent && Engine::HasCurrent()) Engine::Current().http().Abort(this);
    // Checked again because the client's Abort may already have failed the request, and it must
    // not fail twice.
    if (!isDone()) Fail("aborted");  // not sent yet: it never will be
}
