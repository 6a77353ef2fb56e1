// Drives every HTTP request of an engine through one libcurl multi handle,
// stepped once per frame from Engine::Step: the main thread never waits on the
// network. With nothing in flight a step is one test of an empty list.
//
// The rules of every transfer live here: only http and https, also for
// redirects (at most 5); https certificates and host names checked against the
// system's store; the connect, stall and whole-request timeouts and the body
// limit of the request's HttpLimits.
#pragma once

#include <memory>
#include <vector>

#include "engine/http/HttpRequest.h"

struct HttpTransfer;

class HttpClient {
  public:
    HttpClient();
    ~HttpClient();  // fails what is still in flight with "aborted"
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void Start(const HttpRequestPtr& request);
    void Abort(HttpRequest* request);

    // Moves the transfers on and completes the finished ones.
    void Step() {
        if (!_transfers.empty()) Perform();
    }
    size_t activeCount() const { return _transfers.size(); }

    // For headless loops, which step fixed-time frames faster than real time:
    // while requests are in flight, waits up to `seconds` for network activity
    // so the transfers keep pace with the frames. The window never calls it.
    void AwaitActivity(float seconds);

  private:
    bool EnsureMulti();  // curl, on the first request
    void Perform();
    void Finish(HttpTransfer& transfer, int curlCode);
    void Remove(size_t index);

    void* _multi = nullptr;  // CURLM, kept out of this header
    std::vector<std::unique_ptr<HttpTransfer>> _transfers;
};
