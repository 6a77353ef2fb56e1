// The reference server's HTTP/1.1 front: Boost.Beast on an Asio io_context
// run by a few threads. Connections are sessions driven by events, not
// threads, so a slow client costs a socket and a few buffers, never a worker.
// Each connection has a total deadline for its request header (counted from
// the end of the previous answer, so it also bounds an idle keep-alive) and
// one for its body; a connection over the caps (in all, per peer address) is
// closed at once. The request handler runs on an io thread and must not
// block; an answer that should come later says so (delay or hold).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <utility>  // Asio 1.74 uses std::exchange without including it; this comes first
#include <vector>

class HttpServer {
  public:
    struct Request {
        std::string method;  // "GET", "POST", ...
        std::string path;    // the target without its query
        std::string contentType;
        std::string body;
        std::string peer;    // the peer's address, without port
        std::string origin;  // the Origin header a browser sends; empty without
    };

    struct Response {
        int status = 200;
        std::string contentType = "text/plain";
        std::string body;
        int delayMilliseconds = 0;   // answer after this long
        bool holdUntilStop = false;  // never answer; the connection ends when the server stops
        std::vector<std::pair<std::string, std::string>> headers;  // further header fields
    };

    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;  // 0: an ephemeral port
        int threads = 4;
        int headerDeadlineMilliseconds = 10000;
        int bodyDeadlineMilliseconds = 30000;
        int writeDeadlineMilliseconds = 10000;
        size_t maxHeaderBytes = 16 * 1024;
        size_t maxBodyBytes = 64 * 1024;
        int maxConnections = 4096;
        int maxConnectionsPerAddress = 64;
        int backlog = 4096;      // the kernel caps it at net.core.somaxconn
        bool reusePort = false;  // SO_REUSEPORT: several processes serve one port
        bool keepAlive = true;
    };
    using Handler = std::function<Response(const Request&)>;
    using LogSink = std::function<void(const std::string&)>;

    HttpServer();
    ~HttpServer();  // stops
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and starts the io threads; false (with a log line) when the
    // address cannot be bound.
    bool Start(const Options& options, Handler handler, LogSink log);
    // Closes the listener and every connection, and joins the threads.
    void Stop();
    int port() const;
    int openConnections() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};
