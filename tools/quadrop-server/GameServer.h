// The reference game server: speaks the client's wire format (a POST form
// "inputParam" with the encrypted request record; an answer that is the
// quoted Base64 text of the encrypted acknowledge record), answers the
// reachability probe "/ping", makes players ("api/LeaderboardRegister/":
// a new id and its secret), takes their signed scores
// ("api/LeaderboardSubmit/"; the score stored is the one of the game's
// replay, ReplayVerifier), hands out the daily challenge ("GET /daily" and
// "api/LeaderboardDaily/": the day's seed, its top 10 and the player's rank)
// and, for any other request class, echoes the request record.
//
// The server keeps nothing of its own beyond its store (ScoreStore), so
// several processes can serve one address. Tests run it in their own
// process on an ephemeral port of 127.0.0.1 and tell it, per request class,
// how to answer (ServerBehaviour).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "DailyChallenge.h"
#include "HttpServer.h"
#include "ScoreStore.h"
#include "ServerBehaviour.h"
#include "SubmissionVerifier.h"

class GameServer {
  public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;                     // 0: an ephemeral port
        std::string dataDir;              // with no store named: "sqlite:<dataDir>/leaderboard.sqlite"
        std::string store;                // "sqlite:PATH" or "redis://HOST:PORT"; both empty: no leaderboard
        size_t maxBodyBytes = 64 * 1024;  // larger request bodies are refused (413)
        // Keep connections open for further requests; without, each answer closes its connection.
        bool keepAlive = true;
        int threads = 4;  // io threads; connections do not hold them
        bool reusePort = false;
        int headerDeadlineMilliseconds = 10000;  // the whole request header, from connection or last answer
        int bodyDeadlineMilliseconds = 30000;    // the whole body, from the end of the header
        int maxConnections = 4096;
        int maxConnectionsPerAddress = 64;
        int backlog = 4096;
        // A signed request is taken when its time stamp is this close to the server's clock.
        int timeWindowSeconds = 300;
        // New players per peer address and window.
        int registrationsPerWindow = 30;
        int registrationWindowSeconds = 3600;
        // Pages of this origin ("*": any) may call the server from a browser: answers carry
        // Access-Control-Allow-Origin and preflight requests (OPTIONS) are answered. Empty: none.
        std::string corsOrigin;
        // Replays: a submission without one is refused unless this is off (then
        // its claimed score is taken); a replay of more steps than the cap, or
        // one that takes longer than the budget to replay, is refused.
        bool requireReplay = true;
        size_t maxReplaySteps = 5000;
        int replayBudgetMicroseconds = 50000;
        // The tuning values replays are played with: the GameFactor of each file
        // (a replay may name any of them); none: the Game scene of `assetsDir`;
        // neither: the tuning defaults, which are the game's.
        std::vector<std::string> tuningFiles;
        std::string assetsDir;
    };

    GameServer();
    ~GameServer();  // stops

    // Binds and starts serving on threads of its own; false when the address
    // could not be bound or the store could not be opened.
    bool Start(const Options& options);
    void Stop();
    int port() const { return _port; }
    std::string BaseUrl() const;

    // How to answer the request class `name` (as in "api/<name>/").
    void SetBehaviour(const std::string& name, const ServerBehaviour& behaviour);
    void ClearBehaviours();
    // Every log line goes here (default: standard error); set it before Start.
    void SetLogSink(std::function<void(const std::string&)> sink);
    // The check between authentication and storing (default: the replay check
    // of the options, made at Start); set it before Start.
    void SetVerifier(std::shared_ptr<const SubmissionVerifier> verifier);

    int64_t requestCount() const { return _requests.load(); }
    int openConnections() const { return _http.openConnections(); }

    // The wire form of an answer and the request text, shared with tests.
    static std::string WrapAnswer(const std::string& json);
    static std::string WrongKeyAnswer(const std::string& json);

    static constexpr const char* kBoard = "main";
    static constexpr int kDailyTopCount = 10;
    // The refusal of a second scored attempt at a day's deal.
    static constexpr int kStateDailyPlayed = 16;

  private:
    HttpServer::Response Handle(const HttpServer::Request& req);
    HttpServer::Response Route(const HttpServer::Request& req);
    HttpServer::Response HandleApi(const HttpServer::Request& req, const std::string& name);
    void Register(const HttpServer::Request& req, nlohmann::json& ack, std::string& what);
    void Submit(nlohmann::json& input, nlohmann::json& ack, std::string& what);
    void Daily(nlohmann::json& input, nlohmann::json& ack, std::string& what);
    HttpServer::Response DailyPlain();
    // The player of a signed record (id known, MAC, time stamp, fresh nonce);
    // nullopt with the state and reason set in `ack` and `what` otherwise.
    std::optional<std::string> Authenticate(nlohmann::json& input, nlohmann::json& ack, std::string& what);
    bool MakeVerifier(std::string& error);
    void Log(const std::string& line) const;

    HttpServer _http;
    std::unique_ptr<ScoreStore> _store;
    std::shared_ptr<const SubmissionVerifier> _verifier;
    bool _verifierGiven = false;
    std::unique_ptr<DailyChallenge> _daily;  // with a store only
    Options _options;
    int _port = 0;
    std::atomic<int64_t> _requests{0};
    mutable std::shared_mutex _behaviourMutex;  // the behaviours only
    std::map<std::string, ServerBehaviour> _behaviours;
    std::function<void(const std::string&)> _sink;
};
