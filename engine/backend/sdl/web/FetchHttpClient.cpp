// HttpClient of the browser build, on emscripten_fetch (the page's
// XMLHttpRequest): the same interface and rules as the curl client where a
// browser leaves them to the page. The browser follows redirects, checks
// certificates and applies CORS itself: a server of another origin must send
// Access-Control-Allow-Origin, or the request fails as a network error.
//
// The browser calls back between frames; a callback only records the outcome
// and Step completes the request inside the engine's frame, as the curl client
// does.
//
// The request's limits hold as on the desktop: the whole request within
// requestTimeout, no stretch without a byte longer than transferTimeout (from
// the start on, so a server that takes the connection and never answers fails
// too), and a body over maxBodyBytes ends the transfer as soon as the browser
// reports that much (or a Content-Length says it), not after it arrived. The
// connection itself is the browser's: it has its own connect timeout.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/http/HttpClient.h"

// This emscripten's emscripten_fetch_close forgets the fetch but leaves its
// XMLHttpRequest running: a body over the limit would keep coming into the
// browser's memory. The request is aborted first (its state becomes DONE, so
// the close that follows calls nothing back).
EM_JS(void, qd_fetch_abort, (unsigned id), {
    var xhr = Fetch.xhrs[id - 1];
    if (xhr) xhr.abort();
});

struct HttpTransfer {
    HttpRequestPtr request;
    emscripten_fetch_t* fetch = nullptr;
    std::vector<std::string> headerText;      // name, value, ... (kept alive for the fetch)
    std::vector<const char*> headerPointers;  // the same, null-terminated
    bool finished = false;
    bool ok = false;
    std::string error;
    double started = emscripten_get_now();  // ms
    double lastData = started;              // ms: the start, then the last progress with new bytes
    uint64_t received = 0;

    ~HttpTransfer() {
        if (!fetch) return;
        if (fetch->readyState != 4) qd_fetch_abort(fetch->id);
        emscripten_fetch_close(fetch);
    }

    static void OnDone(emscripten_fetch_t* f);
    static void OnProgress(emscripten_fetch_t* f);
};

namespace {

bool IsHttpUrl(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Headers only the browser may set; asking for them logs an error in the page.
bool BrowserOwned(const std::string& name) {
    static const char* const kOwned[] = {"user-agent", "content-length",  "connection", "host",
                                         "expect",     "accept-encoding", "cookie",     "referer"};
    const std::string n = Lower(name);
    return std::any_of(std::begin(kOwned), std::end(kOwned), [&](const char* o) { return n == o; });
}

std::string Seconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(s));
    return text;
}

void Trim(std::string& s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t b = 0;
    while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    s.erase(0, b);
}

}  // namespace

void HttpTransfer::OnDone(emscripten_fetch_t* f) {
    auto* t = static_cast<HttpTransfer*>(f->userData);
    if (!t || t->finished) return;
    t->finished = true;
    HttpRequest& r = *t->request;
    r._responseCode = f->status;
    // Status 0: the browser refused or could not reach the server (no
    // connection, CORS, a timeout); it does not say which.
    if (f->status == 0) {
        const double seconds = (emscripten_get_now() - t->started) / 1000.0;
        if (seconds >= r.limits.requestTimeout)
            t->error = "timed out: the request took longer than " + Seconds(r.limits.requestTimeout) + " s";
        else
            t->error = f->statusText[0] ? f->statusText : "network error or refused by the browser (CORS)";
        return;
    }
    r._responseHeaders.clear();
    const size_t length = emscripten_fetch_get_response_headers_length(f);
    std::string text(length + 1, '\0');
    emscripten_fetch_get_response_headers(f, text.data(), text.size());
    size_t start = 0;
    while (start < length) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos || end > length) end = length;
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon), value = line.substr(colon + 1);
        Trim(name);
        Trim(value);
        if (Lower(name) == "content-length" && r._contentLength < 0) {
            char* stop = nullptr;
            const long long n = std::strtoll(value.c_str(), &stop, 10);
            if (stop != value.c_str() && n >= 0) r._contentLength = n;
        }
        r._responseHeaders.emplace_back(std::move(name), std::move(value));
    }
    if (static_cast<int64_t>(f->numBytes) > r.limits.maxBodyBytes) {
        t->error = "response body larger than " + std::to_string(r.limits.maxBodyBytes) + " bytes";
        return;
    }
    r._body.assign(f->data, f->data + f->numBytes);
    t->ok = true;
}

void HttpTransfer::OnProgress(emscripten_fetch_t* f) {
    auto* t = static_cast<HttpTransfer*>(f->userData);
    if (!t || t->finished) return;
    const uint64_t loaded = f->dataOffset + f->numBytes;  // what the browser holds so far
    if (loaded > t->received) {
        t->received = loaded;
        t->lastData = emscripten_get_now();
    }
    // The body grows in the browser's memory: ended as soon as it is too large,
    // or as soon as the length the server announces is.
    const int64_t limit = t->request->limits.maxBodyBytes;
    if (static_cast<int64_t>(loaded) > limit || static_cast<int64_t>(f->totalBytes) > limit) {
        t->finished = true;
        t->error = "response body larger than " + std::to_string(limit) + " bytes";
        return;
    }
    if (f->totalBytes > 0)
        t->request->SetProgress(std::min(1.0f, float(double(loaded) / double(f->totalBytes))));
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    while (!_transfers.empty()) {
        HttpRequestPtr request = _transfers.back()->request;
        _transfers.pop_back();
        request->Fail("aborted");
    }
}

void HttpClient::Start(const HttpRequestPtr& request) {
    if (!request || request->isDone()) return;
    if (!IsHttpUrl(request->url())) {
        request->Fail("not an http(s) address: " + request->url());
        return;
    }
    auto t = std::make_unique<HttpTransfer>();
    t->request = request;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    const char* method = request->method() == HttpRequest::Method::Post   ? "POST"
                         : request->method() == HttpRequest::Method::Head ? "HEAD"
                                                                          : "GET";
    std::strcpy(attr.requestMethod, method);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = &HttpTransfer::OnDone;
    attr.onerror = &HttpTransfer::OnDone;
    attr.onprogress = &HttpTransfer::OnProgress;
    attr.userData = t.get();
    // The browser's own timeout backs up the check in Perform, which also runs
    // the stall timeout (a page's XMLHttpRequest has none).
    attr.timeoutMSecs = static_cast<unsigned long>(std::clamp(double(request->limits.requestTimeout),
                                                              double(HttpLimits::kMinSeconds),
                                                              double(HttpLimits::kMaxRequestSeconds)) *
                                                   1000.0);
    bool hasType = false;
    for (const auto& [name, value] : request->headers()) {
        if (BrowserOwned(name)) continue;
        hasType = hasType || Lower(name) == "content-type";
        t->headerText.push_back(name);
        t->headerText.push_back(value);
    }
    if (request->method() == HttpRequest::Method::Post && !hasType) {
        t->headerText.push_back("Content-Type");
        t->headerText.push_back("application/x-www-form-urlencoded");
    }
    for (const std::string& s : t->headerText) t->headerPointers.push_back(s.c_str());
    t->headerPointers.push_back(nullptr);
    attr.requestHeaders = t->headerPointers.data();
    if (request->method() == HttpRequest::Method::Post) {
        attr.requestData = request->postBody().data();
        attr.requestDataSize = request->postBody().size();
    }
    HttpTransfer* raw = t.get();
    _transfers.push_back(std::move(t));
    raw->fetch = emscripten_fetch(&attr, request->url().c_str());
    if (!raw->fetch) {
        _transfers.pop_back();
        request->Fail("the browser could not start " + request->url());
    }
}

void HttpClient::Abort(HttpRequest* request) {
    for (size_t i = 0; i < _transfers.size(); ++i) {
        if (_transfers[i]->request.get() != request) continue;
        HttpRequestPtr keep = _transfers[i]->request;
        _transfers[i]->finished = true;  // closing calls back; that outcome is not used
        _transfers.erase(_transfers.begin() + static_cast<std::ptrdiff_t>(i));
        keep->Fail("aborted");
        return;
    }
}

void HttpClient::AwaitActivity(float) {}  // the browser delivers between frames

void HttpClient::Perform() {
    const double now = emscripten_get_now();
    for (const std::unique_ptr<HttpTransfer>& t : _transfers) {
        if (t->finished) continue;
        const HttpLimits& limits = t->request->limits;
        if (now - t->started >= double(limits.requestTimeout) * 1000.0) {
            t->finished = true;
            t->error = "timed out: the request took longer than " + Seconds(limits.requestTimeout) + " s";
        } else if (now - t->lastData >= double(limits.transferTimeout) * 1000.0) {
            t->finished = true;
            t->error = "timed out: no data for " + Seconds(limits.transferTimeout) + " s";
        }
    }
    for (size_t i = 0; i < _transfers.size();) {
        if (!_transfers[i]->finished) {
            ++i;
            continue;
        }
        std::unique_ptr<HttpTransfer> t = std::move(_transfers[i]);
        _transfers.erase(_transfers.begin() + static_cast<std::ptrdiff_t>(i));
        HttpRequest& r = *t->request;
        if (!t->ok)
            r.Fail(t->error + " (" + r.url() + ")");
        else if (r._responseCode >= 400)
            r.Fail("HTTP " + std::to_string(r._responseCode) + " (" + r.url() + ")");
        else
            r.Complete();
    }
}
