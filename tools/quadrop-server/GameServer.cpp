/*
 * Runs an HTTP server whose API answers are encrypted JSON records, and can be told per request
 * class to delay, refuse or spoil them. Start binds the socket and listens on a separate thread,
 * while worker threads run the handlers. HandleApi applies the configured behaviour first, then
 * decrypts the input, builds the acknowledge record and wraps it. The workers share the
 * behaviours, log sink and stop flag with the controlling thread under one mutex. Stop raises that
 * flag before it joins the thread, so that handlers waiting on purpose let go.
 */
#include "GameServer.h"

#include <httplib.h>
#include <openssl/evp.h>

#include <chrono>
#include <cstdio>

#include "framework/Crypto.h"
#include "framework/Util.h"
#include "network/DateTimeText.h"

namespace {

constexpr const char* kLeaderboard = "LeaderboardSubmit";

// Turns "ab/c" into "ab\/c", an escape that a JSON string allows for a slash. The reserve of a
// sixteenth extra is an estimate; the string still grows if there are more slashes.
std::string EscapeSlashes(const std::string& base64) {
    std::string out;
    out.reserve(base64.size() + base64.size() / 16);
    for (char c : base64) {
        if (c == '/') out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

// A player id as the game makes it: 32 lowercase hexadecimal digits.
bool ValidPlayerId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

GameServer::GameServer() = default;

GameServer::~GameServer() {
    // Destroying a std::thread that is still joinable ends the process, so the listener has to be
    // joined here.
    Stop();
}

std::string GameServer::WrapAnswer(const std::string& json) {
    return "\"" + EscapeSlashes(Crypto::AES::Encrypt(json)) + "\"";
}

// Gives the same outer form as WrapAnswer, quoted and escaped Base64, but encrypted under a
// different key, so a client fails at decryption and not earlier.
std::string GameServer::WrongKeyAnswer(const std::string& json) {
    static const unsigned char kOtherKey[33] = "00000000000000000000000000000000";
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // Block padding adds 1 to 16 bytes, so 32 spare bytes are enough. A 20 byte text becomes 32:
    // Update writes 16 into n, Final writes 16 more behind them into tail, and the resize below
    // cuts the rest.
    std::string out(json.size() + 32, '\0');
    int n = 0, tail = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, kOtherKey, nullptr);
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                      reinterpret_cast<const unsigned char*>(json.data()), static_cast<int>(json.size()));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<size_t>(n + tail));
    return "\"" + EscapeSlashes(Crypto::Base64Encode(out)) + "\"";
}

void GameServer::SetBehaviour(const std::string& name, const ServerBehaviour& behaviour) {
    std::lock_guard<std::mutex> lock(_mutex);
    _behaviours[name] = behaviour;
}

void GameServer::ClearBehaviours() {
    std::lock_guard<std::mutex> lock(_mutex);
    _behaviours.clear();
}

void GameServer::SetLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(_mutex);
    _sink = std::move(sink);
}

void GameServer::Log(const std::string& line) {
    // The sink is copied and called after the lock is released, so it may itself call methods that
    // take the mutex. Several workers can be in it at once, so it must cope with concurrent calls.
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        sink = _sink;
    }
    if (sink)
        sink(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

std::string GameServer::BaseUrl() const {
    return "http://" + _host + ":" + std::to_string(_port) + "/";
}

// A negative time waits until the server stops and returns false. Otherwise true means that the
// full time passed. The predicate covers spurious wake-ups and a stop that came before the wait
// began.
bool GameServer::Wait(int milliseconds) {
    std::unique_lock<std::mutex> lock(_mutex);
    if (milliseconds < 0) {
        _stopped.wait(lock, [this] { return _stopping; });
        return false;
    }
    return !_stopped.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return _stopping; });
}

bool GameServer::Bind(const Options& options) {
    if (!options.dataDir.empty()) {
        // The store opens before any socket exists, so a bad data folder fails early. Without a
        // folder _hasScores stays unset and leaderboard requests get _result 0.
        if (!_scores.Open(options.dataDir)) return false;
        _hasScores = true;
    }
    _server = std::make_unique<httplib::Server>();
    _server->set_payload_max_length(options.maxBodyBytes);
    _server->set_read_timeout(5, 0);
    _server->set_write_timeout(5, 0);
    _server->set_keep_alive_timeout(1);
    _server->set_tcp_nodelay(true);  // answers go out whole, without waiting for the client's ACK
    const int threads = options.threads > 0 ? options.threads : 1;
    // httplib takes ownership of the returned pool. A request held by noAnswer or a delay occupies
    // one of these threads for that whole time.
    _server->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    if (!options.keepAlive) _server->set_keep_alive_max_count(1);
    auto ping = [this](const httplib::Request& req, httplib::Response& res) {
        ++_requests;
        res.set_content("", "text/plain");
        Log(req.method + " " + req.path + " -> 200");
    };
    _server->Get("/ping", ping);
    _server->Get("/", ping);
    auto api = [this](const httplib::Request& req, httplib::Response& res) { HandleApi(req, res); };
    // The group captures the request class, which HandleApi reads as matches[1]. The closing slash
    // is part of the pattern: "/api/Login" does not match, "/api/Login/" does.
    _server->Post(R"(/api/([A-Za-z0-9_]+)/)", api);
    _server->Get(R"(/api/([A-Za-z0-9_]+)/)", api);
    // A body over the limit is refused by httplib before a handler runs, so this is where it gets
    // logged.
    _server->set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (res.status == 413) Log(req.method + " " + req.path + " -> 413 body over the size limit");
    });
    _host = options.host;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Clears the flag of an earlier Stop; otherwise each Wait after a restart would return
        // false at once.
        _stopping = false;
    }
    if (options.port == 0) {
        // The system picks the port, and the number it returns is kept for port() and BaseUrl().
        _port = _server->bind_to_any_port(options.host.c_str());
        if (_port <= 0) return false;
    } else {
        if (!_server->bind_to_port(options.host.c_str(), options.port)) return false;
        _port = options.port;
    }
    return true;
}

bool GameServer::Start(const Options& options) {
    if (!Bind(options)) return false;
    // The socket is already bound, so the port is known before the thread runs. Start returns
    // after the server reports that it is running, so callers can connect straight away.
    _thread = std::thread([this] { _server->listen_after_bind(); });
    while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void GameServer::Stop() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // The flag must be set and announced before the join. A handler held by noAnswer waits for
        // nothing else, so joining first would never finish. Calling Stop again is harmless
        // because the thread is then no longer joinable.
        _stopping = true;
    }
    _stopped.notify_all();
    if (_server) _server->stop();
    if (_thread.joinable()) _thread.join();
}

void GameServer::HandleApi(const httplib::Request& req, httplib::Response& res) {
    ++_requests;
    const auto start = std::chrono::steady_clock::now();
    const std::string name = req.matches.size() > 1 ? std::string(req.matches[1]) : std::string();
    ServerBehaviour behaviour;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto it = _behaviours.find(name);
        // A copy lets the lock go before any waiting, and keeps this request on one behaviour even
        // if a test changes it meanwhile.
        if (it != _behaviours.end()) behaviour = it->second;
    }
    auto done = [&](int status, const std::string& what) {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count();
        Log(req.method + " " + req.path + " -> " + std::to_string(status) + " " + what + " " +
            std::to_string(ms) + " ms");
    };
    if (behaviour.noAnswer) {
        Wait(-1);
        res.status = 503;
        done(503, "held until the server stopped");
        return;
    }
    if (behaviour.delayMilliseconds > 0 && !Wait(behaviour.delayMilliseconds)) {
        res.status = 503;
        done(503, "stopped while delayed");
        return;
    }
    // Statuses below 400 do not cut the request short; it goes on to the usual answer.
    if (behaviour.httpStatus >= 400) {
        res.status = behaviour.httpStatus;
        res.set_content("error", "text/plain");
        done(res.status, "as told");
        return;
    }

    nlohmann::json input = nlohmann::json::object();
    if (req.method == "POST") {
        if (!req.has_param("inputParam")) {
            res.status = 400;
            done(400, "no inputParam");
            return;
        }
        auto plain = Crypto::AES::Decrypt(req.get_param_value("inputParam"));
        // The false argument makes a syntax error yield a discarded value where parse would
        // otherwise throw. Failed decryption gives a null value, and valid JSON such as [1] is
        // turned away too, since the record must be an object.
        nlohmann::json parsed = plain ? nlohmann::json::parse(*plain, nullptr, false) : nlohmann::json();
        if (!plain || parsed.is_discarded() || !parsed.is_object()) {
            res.status = 400;
            done(400, "inputParam does not decrypt to a JSON object");
            return;
        }
        input = std::move(parsed);
    }

    nlohmann::json ack = nlohmann::json::object();
    ack["_time"] = DateTimeText::Format(Util::gettimeof64bit());
    ack["_result"] = 1;
    ack["_resultValue"] = "";
    ack["_blockInfo"] = {{"_type", 0}, {"_reason", ""}, {"_dueDate", DateTimeText::Format(0)}};
    ack["_server"] = {{"GameDB_ShardNumber", 0}};
    if (name == kLeaderboard) {
        const auto id = input.find("_playerId");
        const auto score = input.find("_score");
        // The type tests come before the reads, because get on a value of the wrong type throws. A
        // score of 0 passes; -1, 10.5 and "10" do not. A refusal is still HTTP 200, with _result
        // 0.
        if (!_hasScores || id == input.end() || !id->is_string() || !ValidPlayerId(id->get<std::string>()) ||
            score == input.end() || !score->is_number_integer() || score->get<int64_t>() < 0) {
            ack["_result"] = 0;
        } else if (auto rank = _scores.Submit(id->get<std::string>(), score->get<int64_t>())) {
            ack["_rank"] = rank->rank;
            ack["_playerCount"] = rank->count;
            ack["_bestScore"] = rank->best;
        } else {
            ack["_result"] = 0;
        }
    } else {
        ack["_echo"] = input;
    }
    // Overrides come last so that they win over the computed values. A leaderboard score has been
    // submitted by now, even if the state reports something else.
    if (behaviour.state) ack["_result"] = *behaviour.state;
    if (!behaviour.resultValue.empty()) ack["_resultValue"] = behaviour.resultValue;
    if (behaviour.blockInfo) ack["_blockInfo"] = *behaviour.blockInfo;
    // The padding goes in before encryption, so the body grows by more than padBytes: Base64 makes
    // 4 characters of every 3 bytes.
    if (behaviour.padBytes > 0) ack["_padding"] = std::string(behaviour.padBytes, 'x');

    const std::string json = ack.dump();
    std::string body;
    switch (behaviour.body) {
        case ServerBehaviour::Body::Normal:
            body = WrapAnswer(json);
            break;
        case ServerBehaviour::Body::Truncated:
            body = WrapAnswer(json);
            // Half of the text goes, including the closing quote, so the body is no longer a
            // complete JSON string.
            body.resize(body.size() / 2);
            break;
        case ServerBehaviour::Body::NotBase64:
            body = "\"not*base64!\"";
            break;
        case ServerBehaviour::Body::WrongKey:
            body = WrongKeyAnswer(json);
            break;
    }
    res.set_content(body, "application/json");
    done(200, "state " + ack["_result"].dump());
}
