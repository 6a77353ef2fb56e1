// A socket server on 127.0.0.1 (ephemeral port) that answers each connection
// with bytes a test scripts exactly, for responses no well-behaved server
// sends: bodies shorter or longer than their Content-Length, a connection cut
// halfway, a server that accepts and never answers.
//
//   RawHttpServer server([](const std::string& request) {
//       return RawHttpServer::Reply{{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort"}};
//   });
//   server.url("/x")  // "http://127.0.0.1:<port>/x"
//
// After the reply's parts (each after its delay) the connection is closed,
// unless `hold` keeps it open until the server stops.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class RawHttpServer {
  public:
    struct Part {
        std::string bytes;
        int delayMs = 0;  // before these bytes
    };
    struct Reply {
        std::vector<Part> parts;
        bool hold = false;
    };
    using Handler = std::function<Reply(const std::string& request)>;

    explicit RawHttpServer(Handler handler) : _handler(std::move(handler)) {
        _listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(_listen, 16) != 0)
            return;
        socklen_t len = sizeof addr;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~RawHttpServer() {
        _stop = true;
        if (_thread.joinable()) _thread.join();
        for (std::thread& t : _connections) t.join();
        ::close(_listen);
    }
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    int port() const { return _port; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    int connections() const { return _accepted; }

  private:
    void Serve() {
        while (!_stop) {
            pollfd p{_listen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(_listen, nullptr, nullptr);
            if (fd < 0) continue;
            ++_accepted;
            _connections.emplace_back([this, fd] { Answer(fd); });
        }
    }

    // Waits up to `ms`, returning early when the server stops.
    void Pause(int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!_stop && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    void Answer(int fd) {
        std::string request;
        char buf[4096];
        while (!_stop && request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, size_t(n));
        }
        if (!_stop) {
            Reply reply = _handler(request);
            for (const Part& part : reply.parts) {
                Pause(part.delayMs);
                if (_stop) break;
                ::send(fd, part.bytes.data(), part.bytes.size(), MSG_NOSIGNAL);
            }
            while (reply.hold && !_stop) Pause(20);
        }
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }

    Handler _handler;
    int _listen = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _accepted{0};
    std::thread _thread;
    std::vector<std::thread> _connections;  // touched by the accept thread only, joined after it
};
