/*
 * Accepts connections on one listening socket and runs each admitted one as a Session, a chain of
 * asynchronous steps: header, body, handler, answer, then the next header or the end. A session
 * stays alive because the pending operation's handler holds a shared pointer to it; when no
 * handler holds it any more, its destructor closes the socket and gives back its place in the
 * counts. Shared outlives the sessions through their shared pointers, while Impl owns the io
 * context and threads for one run from Start to Stop. Start must queue the first accept before its
 * threads run, and Stop must join them before it destroys anything they use.
 */
#include "HttpServer.h"

#include <sys/socket.h>

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using ReusePort = asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;

namespace {

// What the sessions share with the server: options, handler and the
// connection counts (the only state a session touches under a lock, once at
// its start and once at its end).
struct Shared {
    HttpServer::Options options;
    HttpServer::Handler handler;
    HttpServer::LogSink log;
    std::mutex countMutex;
    // Equals the sum of the counts in perAddress; both change together under countMutex.
    int open = 0;
    std::map<std::string, int> perAddress;

    // False when the connection is over a cap; otherwise it is counted.
    bool Admit(const std::string& address) {
        std::lock_guard<std::mutex> lock(countMutex);
        // Tested before the map is touched, so a full server adds no entries for the addresses it
        // turns away.
        if (open >= options.maxConnections) return false;
        int& mine = perAddress[address];
        if (mine >= options.maxConnectionsPerAddress) {
            // The lookup above creates a missing entry with 0. With a cap of 0 or less that entry
            // would stay behind for each refused address, so it is removed again.
            if (mine == 0) perAddress.erase(address);
            return false;
        }
        ++mine;
        ++open;
        return true;
    }
    // Undoes one successful Admit. An address with two connections goes from 2 to 1 and keeps its
    // entry; the next release takes it to 0 and erases it, so the map holds only addresses that
    // are connected now.
    void Release(const std::string& address) {
        std::lock_guard<std::mutex> lock(countMutex);
        --open;
        auto it = perAddress.find(address);
        if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
    }
};

// Must be created through make_shared, since the steps call shared_from_this, and only after Admit
// returned true for the same peer, since the destructor releases that count.
class Session : public std::enable_shared_from_this<Session> {
  public:
    Session(tcp::socket socket, std::shared_ptr<Shared> shared, std::string peer)
        : _stream(std::move(socket)),
          _shared(std::move(shared)),
          _peer(std::move(peer)),
          _timer(_stream.get_executor()) {}
    ~Session() { _shared->Release(_peer); }

    void Run() { ReadHeader(); }

  private:
    const HttpServer::Options& options() const { return _shared->options; }

    void ReadHeader() {
        // A Beast parser reads one message only, so each request gets a new one. _buffer is kept,
        // because it may already hold the first bytes of the next request.
        _parser.emplace();
        _parser->header_limit(static_cast<std::uint32_t>(options().maxHeaderBytes));
        _parser->body_limit(options().maxBodyBytes);
        // The whole header within one deadline, however slowly its bytes come.
        _stream.expires_after(std::chrono::milliseconds(options().headerDeadlineMilliseconds));
        http::async_read_header(
            _stream, _buffer, *_parser,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
    }

    void OnHeader(beast::error_code ec) {
        if (ec == http::error::end_of_stream) return Close();
        if (ec == beast::error::timeout) return Log("header deadline passed; connection closed");
        if (ec == http::error::header_limit) return Fail(431, "request header over the size limit");
        // A Content-Length over the limit is refused with the header already.
        if (ec == http::error::body_limit) return Fail(413, "body over the size limit");
        // Returning without starting another operation drops the last reference to the session,
        // which closes the connection.
        if (ec) return;  // reset or malformed: nothing to answer
        auto& req = _parser->get();
        // Checked before the 100 Continue below, so a client that announces too much is refused
        // before it sends the body. With a limit of 65536, a length of 65536 passes and 65537 gets
        // 413.
        if (req.has_content_length() && _parser->content_length() &&
            *_parser->content_length() > options().maxBodyBytes)
            return Fail(413, "body over the size limit");
        // Replaces the header deadline. It is set once here, so the 100 Continue write and the
        // whole body read share it.
        _stream.expires_after(std::chrono::milliseconds(options().bodyDeadlineMilliseconds));
        const auto expect = req[http::field::expect];
        if (beast::iequals(expect, "100-continue") && !_parser->is_done()) {
            // The client waits for this before sending its body.
            static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
            // The body read starts only after this write has completed, so the interim line cannot
            // mix with the final answer. The text is static because the buffer refers to it until
            // then; the -1 leaves out the terminating zero.
            asio::async_write(_stream, asio::buffer(kContinue, sizeof kContinue - 1),
                              [self = shared_from_this()](beast::error_code e, std::size_t) {
                                  if (!e) self->ReadBody();
                              });
            return;
        }
        ReadBody();
    }

    void ReadBody() {
        http::async_read(
            _stream, _buffer, *_parser,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnBody(ec); });
    }

    void OnBody(beast::error_code ec) {
        // A chunked body announces no length, so going over the limit shows only while it is being
        // read.
        if (ec == http::error::body_limit) return Fail(413, "body over the size limit");
        if (ec == beast::error::timeout) return Log("body deadline passed; connection closed");
        if (ec) return;
        auto& req = _parser->get();
        HttpServer::Request request;
        request.method = std::string(req.method_string());
        const std::string_view target(req.target().data(), req.target().size());
        // "/daily?x=1" becomes "/daily". Without a question mark find returns npos and substr
        // keeps the whole target.
        request.path = std::string(target.substr(0, target.find('?')));
        request.contentType = std::string(req[http::field::content_type]);
        request.origin = std::string(req[http::field::origin]);
        request.body = std::move(req.body());
        request.peer = _peer;
        // Both sides must agree: the server option and the client's own wish, which Beast derives
        // from the HTTP version and the Connection header.
        _keepAlive = options().keepAlive && req.keep_alive();
        _version = req.version();
        // Runs synchronously, so this io thread serves no other connection until the handler
        // returns.
        HttpServer::Response response = _shared->handler(request);
        if (response.holdUntilStop) {
            // A timer that never fires keeps the session until the io context goes.
            _stream.expires_never();
            _timer.expires_at(asio::steady_timer::time_point::max());
            _timer.async_wait([self = shared_from_this()](beast::error_code) {});
            return;
        }
        if (response.delayMilliseconds > 0) {
            _stream.expires_never();
            _timer.expires_after(std::chrono::milliseconds(response.delayMilliseconds));
            // The handler owns the answer and the session while the timer runs; no thread waits,
            // but the connection still counts against the caps.
            _timer.async_wait(
                [self = shared_from_this(), response = std::move(response)](beast::error_code e) {
                    if (!e) self->Write(response);
                });
            return;
        }
        Write(response);
    }

    void Write(const HttpServer::Response& response) {
        // The message must live until the asynchronous write ends, so the completion handler holds
        // a share of it.
        auto res = std::make_shared<http::response<http::string_body>>();
        res->version(_version ? _version : 11);
        res->result(static_cast<unsigned>(response.status));
        res->set(http::field::content_type, response.contentType);
        // set replaces a field of the same name, so an entry here can override the content type
        // above, and of two entries with one name the later wins.
        for (const auto& [field, value] : response.headers) res->set(field, value);
        res->body() = response.body;
        res->keep_alive(_keepAlive);
        // Derives Content-Length from the body, so it must come after the body is set.
        res->prepare_payload();
        _stream.expires_after(std::chrono::milliseconds(options().writeDeadlineMilliseconds));
        http::async_write(_stream, *res, [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
            if (ec) return;
            // Closes the loop for a kept connection. Otherwise the sending side is shut down
            // first, and only a refused request goes on to Drain; after a normal answer the
            // session ends here.
            if (self->_keepAlive) return self->ReadHeader();
            self->Close();
            if (self->_unread) self->Drain();
        });
    }

    // An answer and the end of the connection (the rest of the request is not read).
    void Fail(int status, const std::string& what) {
        Log(std::to_string(status) + " " + what);
        // The rest of the refused request is still on its way and would be parsed as a new request
        // if the connection were kept.
        _keepAlive = false;
        _unread = true;
        HttpServer::Response response;
        response.status = status;
        response.body = what;
        Write(response);
    }

    // Reads and drops what the client still sends, for a second at most, so
    // that closing with unread bytes (which resets the connection) does not
    // destroy the answer before the client has read it.
    void Drain() {
        // The deadline is set on the first pass only. Setting it on each read would let a client
        // that keeps sending extend the second without end.
        if (!_drainStarted) {
            _drainStarted = true;
            _stream.expires_after(std::chrono::seconds(1));
        }
        _stream.async_read_some(asio::buffer(_scratch),
                                [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                    if (!ec) self->Drain();
                                });
    }

    // Shuts down sending only, so the client sees the end of the answer while Drain can still
    // read. The error is ignored because the peer may be gone already; the descriptor closes with
    // the session.
    void Close() {
        beast::error_code ec;
        _stream.socket().shutdown(tcp::socket::shutdown_send, ec);
    }

    // Sessions run on several io threads, so the sink may be called by more than one at a time.
    void Log(const std::string& line) {
        if (_shared->log) _shared->log(_peer + " " + line);
    }

    beast::tcp_stream _stream;
    std::shared_ptr<Shared> _shared;
    std::string _peer;
    // Uses the stream's executor, so its handlers never run alongside the stream's. It must stay
    // declared after _stream, from which it is initialised.
    asio::steady_timer _timer;
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    bool _keepAlive = false;
    bool _unread = false;  // the request was refused before its end was read
    bool _drainStarted = false;
    char _scratch[16384];
    // Major times ten plus minor, as Beast counts: 11 is HTTP/1.1, 10 is HTTP/1.0.
    unsigned _version = 11;
};

}  // namespace

// The handlers below hold a plain pointer to this object, so it must outlive the threads and the
// pending handlers.
struct HttpServer::Impl {
    std::shared_ptr<Shared> shared;
    std::unique_ptr<asio::io_context> ioc;
    std::unique_ptr<tcp::acceptor> acceptor;
    std::unique_ptr<asio::steady_timer> retry;
    std::vector<std::thread> threads;
    int port = 0;

    void Accept() {
        // Each socket gets a strand of its own: the handlers of one session run one after another
        // and need no lock, while different sessions run in parallel.
        acceptor->async_accept(asio::make_strand(*ioc), [this](beast::error_code ec, tcp::socket socket) {
            // Closing the acceptor in Stop ends here; accepting again would fail the same way.
            if (ec == asio::error::operation_aborted) return;
            if (ec) {
                // Out of descriptors or memory: try again shortly instead of spinning.
                if (shared->log) shared->log("accept failed: " + ec.message());
                retry->expires_after(std::chrono::milliseconds(50));
                retry->async_wait([this](beast::error_code e) {
                    if (!e) Accept();
                });
                return;
            }
            beast::error_code e;
            const auto remote = socket.remote_endpoint(e);
            // The client may have gone already, and then its address cannot be read. Such
            // connections are counted together under "?".
            const std::string peer = e ? std::string("?") : remote.address().to_string();
            if (shared->Admit(peer)) {
                socket.set_option(tcp::no_delay(true), e);
                std::make_shared<Session>(std::move(socket), shared, peer)->Run();
            } else {
                socket.close(e);  // over a cap: refused at once, nothing read
            }
            // The next accept starts only now, so there is one outstanding at a time.
            Accept();
        });
    }
};

HttpServer::HttpServer() = default;

HttpServer::~HttpServer() {
    Stop();
}

// Works on a local Impl and stores it only at the end, so after a failure the server is stopped
// and port() gives 0. A running server is stopped first, even when the new start then fails.
bool HttpServer::Start(const Options& options, Handler handler, LogSink log) {
    Stop();
    auto impl = std::make_unique<Impl>();
    impl->shared = std::make_shared<Shared>();
    impl->shared->options = options;
    impl->shared->handler = std::move(handler);
    impl->shared->log = std::move(log);
    const int threads = options.threads > 0 ? options.threads : 1;
    impl->ioc = std::make_unique<asio::io_context>(threads);
    impl->acceptor = std::make_unique<tcp::acceptor>(*impl->ioc);
    impl->retry = std::make_unique<asio::steady_timer>(*impl->ioc);
    beast::error_code ec;
    const auto address = asio::ip::make_address(options.host, ec);
    if (ec) {
        if (impl->shared->log) impl->shared->log("not an address: " + options.host);
        return false;
    }
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(options.port));
    impl->acceptor->open(endpoint.protocol(), ec);
    // Each step runs only if those before it succeeded, so ec keeps the first error for the log
    // line. Both reuse options must be set before bind to have an effect on it.
    if (!ec) impl->acceptor->set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec && options.reusePort) impl->acceptor->set_option(ReusePort(true), ec);
    if (!ec) impl->acceptor->bind(endpoint, ec);
    if (!ec) impl->acceptor->listen(options.backlog, ec);
    if (ec) {
        if (impl->shared->log) impl->shared->log("cannot listen on " + options.host + ": " + ec.message());
        return false;
    }
    // With port 0 the system picks a free one at bind, so the real number is read back.
    impl->port = impl->acceptor->local_endpoint().port();
    // Queued before the threads start, because run() returns at once when the context has no work.
    impl->Accept();
    for (int i = 0; i < threads; ++i) impl->threads.emplace_back([ioc = impl->ioc.get()] { ioc->run(); });
    _impl = std::move(impl);
    return true;
}

// Does nothing when not running, so the destructor may call it again. It must not be called from a
// request handler or the log sink on an io thread, which would then join itself.
void HttpServer::Stop() {
    if (!_impl) return;
    beast::error_code ec;
    _impl->acceptor->close(ec);
    // Makes run() return in every thread without waiting for open connections; a handler that is
    // already running finishes first.
    _impl->ioc->stop();
    for (auto& t : _impl->threads) t.join();
    // Destroying the context drops the pending handlers and with them every session.
    _impl->retry.reset();
    // The timer and the acceptor belong to the context and must go before it.
    _impl->acceptor.reset();
    _impl->ioc.reset();
    _impl.reset();
}

int HttpServer::port() const {
    return _impl ? _impl->port : 0;
}

int HttpServer::openConnections() const {
    if (!_impl) return 0;
    std::lock_guard<std::mutex> lock(_impl->shared->countMutex);
    return _impl->shared->open;
}
