/*
 * Carries requests over a single libcurl multi handle without blocking, apart from the bounded
 * wait in AwaitActivity. Start checks the address, sets up an easy handle and puts the transfer in
 * _transfers; Perform then lets curl do what work it can, during which the header and body
 * callbacks write straight into the request. Perform also picks out stalled and finished transfers
 * and hands them to Finish, which turns curl's result and the HTTP status into Complete or Fail. A
 * transfer's easy handle has to leave the multi handle before the transfer is destroyed, so each
 * path that ends one removes it there first.
 */
#include "engine/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <mutex>

#include "engine/Debug.h"

// One request in flight, with the curl objects that serve it. Curl keeps raw pointers to this
// object and to errorText, so it lives on the heap and its address stays the same while the owning
// pointer moves about in the list.
struct HttpTransfer {
    HttpRequestPtr request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    // Set when a callback stops the transfer over its size: curl then reports only a write error,
    // and Finish needs this flag to give the real reason.
    bool tooLarge = false;
    bool stalled = false;
    // Starts at creation, so the time spent connecting also counts towards the stall timeout until
    // the first header or body bytes arrive.
    std::chrono::steady_clock::time_point lastData = std::chrono::steady_clock::now();

    // The handle goes before the header list, because curl does not copy the list and the handle
    // refers to it until cleaned up.
    ~HttpTransfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    // A size equal to the limit passes, and an unknown length of -1 does not count as too large.
    bool OverLimit(int64_t bytes) {
        if (bytes <= request->limits.maxBodyBytes) return false;
        tooLarge = true;
        return true;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user);
    static size_t OnBody(char* data, size_t size, size_t count, void* user);
};

namespace {

constexpr long kMaxRedirects = 5;
constexpr size_t kMaxReserve = 16u * 1024 * 1024;  // a Content-Length is a claim, not a promise

// Header lines reach the callback with their line end, so this also strips the CR and LF: "
// 12\r\n" becomes "12". Text of spaces alone becomes empty.
std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

bool IsHttpUrl(const std::string& url) {
    auto starts = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

// Limits may be set in code past their settings' ranges: clamped here so the
// conversion is always defined (a day at most; at least 1 ms).
long Millis(float seconds) {
    // Written as a negation so that NaN also ends here. The result is never 0, which curl would
    // take as its default connect timeout or as no request timeout.
    if (!(seconds > 0.001f)) return 1;
    if (seconds > HttpLimits::kMaxRequestSeconds) seconds = HttpLimits::kMaxRequestSeconds;
    // Rounds to the nearest millisecond: 1.5 s gives 1500.
    return static_cast<long>(double(seconds) * 1000.0 + 0.5);
}

std::string Seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(s));
    return buf;
}

}  // namespace

// Curl calls this once per header line, status lines included. It must return the full byte count,
// since any other value makes curl abort the transfer.
size_t HttpTransfer::OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpTransfer*>(user);
    HttpRequest& r = *t->request;
    t->lastData = std::chrono::steady_clock::now();
    std::string_view line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response (after a redirect or a 100 Continue): forget the last one's headers.
        r._responseHeaders.clear();
        r._contentLength = -1;
        // In "HTTP/1.1 404 Not Found" the first space is at 8, so the three characters from 9 give
        // 404.
        const size_t sp = line.find(' ');
        if (sp != std::string_view::npos)
            r._responseCode = std::strtol(std::string(line.substr(sp + 1, 3)).c_str(), nullptr, 10);
        return size * count;
    }
    const size_t colon = line.find(':');
    // The blank line that ends the headers has no colon and is passed over.
    if (colon == std::string_view::npos) return size * count;
    std::string name = Trim(line.substr(0, colon));
    std::string value = Trim(line.substr(colon + 1));
    // The length test spares most headers the lower-casing. The lookup runs before this header is
    // stored, so a repeated Content-Length does not replace the first one's value.
    if (name.size() == 14 && r.GetResponseHeader("Content-Length").empty()) {
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "content-length") {
            char* end = nullptr;
            const long long n = std::strtoll(value.c_str(), &end, 10);
            // Text without leading digits leaves end at the start, and the length then stays -1,
            // meaning unknown.
            if (end != value.c_str() && n >= 0) r._contentLength = n;
        }
    }
    r._responseHeaders.emplace_back(std::move(name), std::move(value));
    return size * count;
}

// Appends one piece of the body. Returning 0 for a piece that has bytes makes curl end the
// transfer with an error, which is how the size limit stops a download midway.
size_t HttpTransfer::OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpTransfer*>(user);
    HttpRequest& r = *t->request;
    const size_t n = size * count;
    t->lastData = std::chrono::steady_clock::now();
    // Before the first piece is stored, the announced length is checked, so a body declared too
    // large is refused without keeping any of it. The reservation is capped: a declared 100 MB
    // reserves 16 MB at first and grows only as data really comes.
    if (r._body.empty()) {
        // Redirect bodies are not delivered here; this is the final response.
        if (t->OverLimit(r._contentLength)) return 0;
        if (r._contentLength > 0) r._body.reserve(std::min<size_t>(size_t(r._contentLength), kMaxReserve));
    }
    // Counts what has actually arrived, for responses with no length or a false one. The check
    // precedes the insert, so the stored body never passes the limit.
    if (t->OverLimit(static_cast<int64_t>(r._body.size() + n))) return 0;
    r._body.insert(r._body.end(), data, data + n);
    // Without a known length there is no fraction to report. With 1000 bytes announced and 250
    // stored, progress is 0.25.
    if (r._contentLength > 0)
        r.SetProgress(std::min(1.0f, float(double(r._body.size()) / double(r._contentLength))));
    return n;
}

HttpClient::HttpClient() = default;

bool HttpClient::EnsureMulti() {
    // Made with the first request: curl's start-up brings its TLS library's up
    // too, megabytes of a process that may never send a request.
    if (_multi) return true;
    static std::once_flag once;
    // The global start-up belongs to the process, not to one client, so several clients share a
    // single call.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _multi = curl_multi_init();
    return _multi != nullptr;
}

HttpClient::~HttpClient() {
    // The request is held on its own before Remove destroys the transfer, which may have owned the
    // last reference to it.
    while (!_transfers.empty()) {
        HttpRequestPtr request = _transfers.back()->request;
        Remove(_transfers.size() - 1);
        request->Fail("aborted");
    }
    if (_multi) curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

// Takes shared ownership of the request until the transfer ends. A null or finished request is
// ignored; the failures below are reported through the request, and the local transfer frees its
// curl objects on return.
void HttpClient::Start(const HttpRequestPtr& request) {
    if (!request || request->isDone()) return;
    if (!IsHttpUrl(request->url())) {
        request->Fail("not an http(s) address: " + request->url());
        return;
    }
    auto t = std::make_unique<HttpTransfer>();
    t->request = request;
    const bool started = EnsureMulti();
    t->easy = started ? curl_easy_init() : nullptr;
    if (!t->easy || !_multi) {
        request->Fail("the HTTP client could not start");
        return;
    }
    CURL* e = t->easy;
    // The connect and whole-request timeouts are copied into curl here, so later changes to them
    // have no effect on this transfer. The stall timeout and the callbacks' body limit are read
    // from the request as it runs.
    const HttpLimits& limits = request->limits;
    curl_easy_setopt(e, CURLOPT_URL, request->url().c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    // Keeps curl from using signals for its timeouts, which would be unsuitable in a program with
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(limits.connectTimeout));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(limits.requestTimeout));
    // Lets curl refuse a body by its announced size; OnBody still counts the bytes received.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Quadrop/1.0.0");
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    switch (request->method()) {
        case HttpRequest::Method::Get:
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
            break;
        case HttpRequest::Method::Head:
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
            break;
        case HttpRequest::Method::Post:
            // The size must be set before the copy: curl then copies exactly that many bytes, zero
            // bytes included, instead of stopping at the first zero.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request->postBody().size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request->postBody().c_str());
            // No "100 Continue" round trip before the form.
            t->headers = curl_slist_append(t->headers, "Expect:");
            break;
    }
    for (const auto& [name, value] : request->headers()) {
        // Curl's notation for a header with an empty value is "Name;", whereas "Name:" would
        // remove the header.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        t->headers = curl_slist_append(t->headers, line.c_str());
    }
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (curl_multi_add_handle(static_cast<CURLM*>(_multi), e) != CURLM_OK) {
        request->Fail("the HTTP client could not start " + request->url());
        return;
    }
    _transfers.push_back(std::move(t));
    // Connect and send at once rather than a frame later; this only starts
    // non-blocking socket work, as every step does.
    Perform();
}

// Does nothing when the request is not in flight. The extra reference keeps the request alive for
// Fail after its transfer is gone.
void HttpClient::Abort(HttpRequest* request) {
    for (size_t i = 0; i < _transfers.size(); ++i) {
        if (_transfers[i]->request.get() != request) continue;
        HttpRequestPtr keep = _transfers[i]->request;
        Remove(i);
        keep->Fail("aborted");
        return;
    }
}

// Detaches the handle first, because erasing the entry destroys the transfer and cleans the handle
// up.
void HttpClient::Remove(size_t index) {
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), _transfers[index]->easy);
    _transfers.erase(_transfers.begin() + static_cast<std::ptrdiff_t>(index));
}

// Returns early on activity. Millis makes the wait at least 1 ms, even for zero seconds.
void HttpClient::AwaitActivity(float seconds) {
    if (_transfers.empty()) return;
    int ready = 0;
    curl_multi_poll(static_cast<CURLM*>(_multi), nullptr, 0, static_cast<int>(Millis(seconds)), &ready);
}

void HttpClient::Perform() {
    if (!_multi) return;
    CURLM* multi = static_cast<CURLM*>(_multi);
    int running = 0;
    // Runs before the stall check, so bytes that were already waiting renew lastData first.
    curl_multi_perform(multi, &running);
    // A stall: no byte for the transfer timeout (curl's own speed check averages
    // over seconds, too coarse for this).
    const auto now = std::chrono::steady_clock::now();
    for (size_t i = 0; i < _transfers.size();) {
        HttpTransfer& t = *_transfers[i];
        if (now - t.lastData < std::chrono::duration<float>(t.request->limits.transferTimeout)) {
            ++i;
            continue;
        }
        // The transfer leaves the list before Finish is called, so a request started or aborted
        // from there meets a consistent list. The next entry slides into position i, hence no
        // increment.
        std::unique_ptr<HttpTransfer> gone = std::move(_transfers[i]);
        curl_multi_remove_handle(multi, gone->easy);
        _transfers.erase(_transfers.begin() + static_cast<std::ptrdiff_t>(i));
        gone->stalled = true;
        Finish(*gone, CURLE_OPERATION_TIMEDOUT);
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        for (size_t i = 0; i < _transfers.size(); ++i) {
            if (_transfers[i]->easy != msg->easy_handle) continue;
            // Removing the handle from the multi handle invalidates msg, so the result has to be
            // copied out beforehand.
            const int code = msg->data.result;  // read before the handle goes
            std::unique_ptr<HttpTransfer> t = std::move(_transfers[i]);
            curl_multi_remove_handle(multi, t->easy);
            _transfers.erase(_transfers.begin() + static_cast<std::ptrdiff_t>(i));
            Finish(*t, code);
            break;
        }
    }
}

// Settles the request exactly once, from a transfer already taken off the list. The stall and size
// flags come before curl's own text, which would not name those reasons.
void HttpClient::Finish(HttpTransfer& t, int curlCode) {
    HttpRequest& r = *t.request;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    // A status of 0 means curl saw no response, and the request's code is left as it was.
    if (status) r._responseCode = status;
    const auto code = static_cast<CURLcode>(curlCode);
    if (code != CURLE_OK) {
        std::string text;
        if (t.stalled)
            text = "timed out: no data for " + Seconds(r.limits.transferTimeout) + " s";
        else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            text = "response body larger than " + std::to_string(r.limits.maxBodyBytes) + " bytes";
        else
            text = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
        r.Fail(text + " (" + r.url() + ")");
        return;
    }
    // To curl a 404 is a successful transfer, so error statuses are turned into failures here;
    // lower ones, such as 304, complete.
    if (r._responseCode >= 400) {
        r.Fail("HTTP " + std::to_string(r._responseCode) + " (" + r.url() + ")");
        return;
    }
    r.Complete();
}
