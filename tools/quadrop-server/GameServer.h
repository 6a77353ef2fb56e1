// The reference game server: speaks the client's wire format (a POST form
// "inputParam" with the encrypted request record; an answer that is the
// quoted Base64 text of the encrypted acknowledge record), answers the
// reachability probe "/ping", and serves the leaderboard ("api/LeaderboardSubmit/")
// and, for any other request class, an echo of the request record.
//
// Tests run it in their own process on an ephemeral port of 127.0.0.1 and
// tell it, per request class, how to answer (ServerBehaviour).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "ScoreStore.h"
#include "ServerBehaviour.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

class GameServer {
  public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;                     // 0: an ephemeral port
        std::string dataDir;              // the leaderboard's SQLite file; empty: no leaderboard
        size_t maxBodyBytes = 64 * 1024;  // larger request bodies are refused (413)
        // Keep connections open for further requests; without, Stop never
        // waits on an idle client connection.
        bool keepAlive = true;
        // Worker threads: each open connection holds one while it is served
        // or kept alive (up to a second after its last request).
        int threads = 64;
    };

    GameServer();
    ~GameServer();  // stops

    // Binds and starts serving on a thread of its own; false when the address
    // could not be bound or the data folder could not be opened.
    bool Start(const Options& options);
    void Stop();
    int port() const { return _port; }
    std::string BaseUrl() const;

    // How to answer the request class `name` (as in "api/<name>/").
    void SetBehaviour(const std::string& name, const ServerBehaviour& behaviour);
    void ClearBehaviours();
    // Every log line goes here (default: standard error).
    void SetLogSink(std::function<void(const std::string&)> sink);

    int64_t requestCount() const { return _requests.load(); }

    // The wire form of an answer and the request text, shared with tests.
    static std::string WrapAnswer(const std::string& json);
    static std::string WrongKeyAnswer(const std::string& json);

  private:
    bool Bind(const Options& options);
    void HandleApi(const httplib::Request& req, httplib::Response& res);
    bool Wait(int milliseconds);  // false when the server stopped meanwhile
    void Log(const std::string& line);

    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    ScoreStore _scores;
    bool _hasScores = false;
    int _port = 0;
    std::string _host;
    std::atomic<int64_t> _requests{0};
    std::mutex _mutex;  // guards the behaviours, the sink and the stop flag
    std::condition_variable _stopped;
    bool _stopping = false;
    std::map<std::string, ServerBehaviour> _behaviours;
    std::function<void(const std::string&)> _sink;
};
