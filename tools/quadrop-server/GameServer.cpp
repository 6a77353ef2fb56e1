/*
 * Answers leaderboard requests over HTTP: it registers players, takes signed scores and hands out
 * the daily deal. Start opens the store, gets the daily secret from it and settles the verifier
 * before the HTTP server runs, since requests use all three without a lock. A request goes from
 * Handle through Route to HandleApi, which decrypts the input, lets one handler fill the answer
 * object and encrypts that. Handlers report failure in the answer's "_result" while the HTTP
 * status stays 200. The behaviours set per API name can change while requests run, so a shared
 * mutex guards them.
 */
#include "GameServer.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <chrono>
#include <cstdio>
#include <mutex>

#include "FormFields.h"
#include "ReplayVerifier.h"
#include "TuningFile.h"
#include "framework/base/Crypto.h"
#include "framework/base/Util.h"
#include "network/DateTimeText.h"
#include "network/RecordSignature.h"

namespace {

// These are the names between "/api/" and the closing slash; HandleApi echoes the input back for
// other names.
constexpr const char* kSubmit = "LeaderboardSubmit";
constexpr const char* kRegister = "LeaderboardRegister";
constexpr const char* kDaily = "LeaderboardDaily";

// Result states of the answers (as the client numbers them).
constexpr int kStateError = 0;
constexpr int kStateNotPermitted = 15;  // unknown id, or a signature that does not match
constexpr int kStateTimeAbnormal = 23;  // time stamp outside the window, or a nonce seen before
constexpr int kStateNotSync = 6;        // a daily replay of another deal

// Writes "/" as "\/", a legal JSON escape for the same character, so "ab/c" becomes "ab\/c".
// Base64 has no other character that needs escaping, so the result can stand between quotes as a
// JSON string.
std::string EscapeSlashes(const std::string& base64) {
    std::string out;
    out.reserve(base64.size() + base64.size() / 16);
    for (char c : base64) {
        if (c == '/') out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

// Takes lower-case digits only, so "AB" fails even with length 2. Authenticate uses it to turn
// down malformed ids before the store is asked.
bool IsHex(const std::string& s, size_t length) {
    if (s.size() != length) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// "api/<name>/" with a name of letters, digits and underscores; "" otherwise.
std::string ApiName(const std::string& path) {
    constexpr std::string_view kPrefix = "/api/";
    // The name needs at least one character: "/api//" has 6 characters and fails the size test,
    // while "/api/a/" has 7 and gives "a".
    if (path.size() <= kPrefix.size() + 1 || path.compare(0, kPrefix.size(), kPrefix) != 0 ||
        path.back() != '/')
        return "";
    std::string name = path.substr(kPrefix.size(), path.size() - kPrefix.size() - 1);
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return "";
    return name;
}

// RecordSignature::Verify on the record itself: the signature is taken out
// while the rest is signed again, so a record with a long replay is not
// copied whole for it, and put back after.
bool SignatureMatches(nlohmann::json& record, const std::string& secret) {
    auto it = record.find(RecordSignature::kMac);
    if (it == record.end() || !it->is_string()) return false;
    // The text is moved out before the erase destroys its element; the MAC must then be computed
    // over the record without its own field.
    std::string given = std::move(it->get_ref<std::string&>());
    record.erase(it);
    const std::string expected = RecordSignature::Mac(record, secret);
    // The lengths are compared first because CRYPTO_memcmp reads expected.size() bytes from both
    // sides. Its running time does not depend on where the texts differ. An empty expected MAC
    // matches nothing.
    const bool same = !expected.empty() && given.size() == expected.size() &&
                      CRYPTO_memcmp(given.data(), expected.data(), expected.size()) == 0;
    // Done after a mismatch too, so the caller's record has the same fields either way. It must
    // follow the comparison, as the move empties the local text.
    record[RecordSignature::kMac] = std::move(given);
    return same;
}

// Serves the "_time" text of the answers only; the check of a record's time stamp uses
// RecordSignature::NowSeconds, without this offset.
int64_t LocalMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
               .count() +
           Util::kUtcOffsetMilliseconds;
}

}  // namespace

// This verifier stands in until Start, which puts a ReplayVerifier in its place unless SetVerifier
// was called.
GameServer::GameServer() : _verifier(std::make_shared<PassThroughVerifier>()) {}

GameServer::~GameServer() {
    // The HTTP server's callbacks hold `this`, so it has to stop before the members go away.
    Stop();
}

// The body is a JSON string that holds the encrypted object, so a client parses the string first,
// then decrypts, then parses again.
std::string GameServer::WrapAnswer(const std::string& json) {
    return "\"" + EscapeSlashes(Crypto::AES::Encrypt(json)) + "\"";
}

std::string GameServer::WrongKeyAnswer(const std::string& json) {
    static const unsigned char kOtherKey[33] = "00000000000000000000000000000000";
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // Padding adds 1 to 16 bytes: 100 bytes of JSON become 112, with 96 from the update and 16
    // from the final call. The spare 32 bytes leave room for that, and the resize below cuts what
    // is left over.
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
    std::unique_lock<std::shared_mutex> lock(_behaviourMutex);
    // Replaces the whole entry, not single fields. A request that has already taken its copy in
    // HandleApi finishes with the old behaviour.
    _behaviours[name] = behaviour;
}

void GameServer::ClearBehaviours() {
    std::unique_lock<std::shared_mutex> lock(_behaviourMutex);
    _behaviours.clear();
}

void GameServer::SetLogSink(std::function<void(const std::string&)> sink) {
    // Log reads the sink without a lock, so set it before Start, which also logs.
    _sink = std::move(sink);
}

void GameServer::SetVerifier(std::shared_ptr<const SubmissionVerifier> verifier) {
    // Null leaves the current verifier in place, so _verifier can be used without a null check.
    // The flag set below outlives Stop, so later starts keep the given verifier as well.
    if (!verifier) return;
    _verifier = std::move(verifier);
    _verifierGiven = true;
}

// Reads _options, so Start has to store them first. Listed tuning files win over the scene of the
// assets folder. One file that fails to load fails the whole call and leaves _verifier as it was.
bool GameServer::MakeVerifier(std::string& error) {
    std::vector<std::string> files = _options.tuningFiles;
    if (files.empty() && !_options.assetsDir.empty())
        files.push_back(TuningFile::SceneOf(_options.assetsDir));
    std::vector<CoreTuning> tunings;
    for (const std::string& file : files) {
        CoreTuning t;
        if (!TuningFile::Load(file, t, error)) return false;
        Log("leaderboard: replays with the tuning of " + file + " (" + t.Hash() + ")");
        tunings.push_back(t);
    }
    // Without any file the verifier still gets one tuning, the default CoreTuning, rather than an
    // empty list.
    if (tunings.empty()) tunings.emplace_back();
    ReplayVerifier::Limits limits;
    limits.requireReplay = _options.requireReplay;
    limits.maxSteps = _options.maxReplaySteps;
    limits.budget = std::chrono::microseconds(_options.replayBudgetMicroseconds);
    _verifier = std::make_shared<ReplayVerifier>(tunings, limits);
    return true;
}

void GameServer::Log(const std::string& line) const {
    if (_sink)
        _sink(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

std::string GameServer::BaseUrl() const {
    // The port is the one the HTTP server reported, so the address is meaningful only after a
    // successful Start.
    return "http://" + _options.host + ":" + std::to_string(_port) + "/";
}

bool GameServer::Start(const Options& options) {
    // A second Start is a restart: the old HTTP server, store and daily challenge go before the
    // new options are stored.
    Stop();
    _options = options;
    std::string storeAddress = options.store;
    // An explicit store address wins over the data folder; "data" as the folder gives
    // "sqlite:data/leaderboard.sqlite". With neither set the server still starts, but its
    // leaderboard calls answer "no leaderboard".
    if (storeAddress.empty() && !options.dataDir.empty())
        storeAddress = "sqlite:" + options.dataDir + "/leaderboard.sqlite";
    if (!storeAddress.empty()) {
        std::string error;
        _store = ScoreStore::Open(storeAddress, error);
        if (!_store) {
            Log("leaderboard: " + error);
            return false;
        }
        // Every process of the deployment finds the same secret in the store.
        const std::string candidate = RecordSignature::RandomHex(32);
        // The candidate is only an offer: the secret the store returns is the one used. An empty
        // candidate means no random text could be made, and it is not offered at all.
        auto secret =
            candidate.empty() ? std::nullopt : _store->SharedSecret(DailyChallenge::kSecretName, candidate);
        if (!secret) {
            Log("leaderboard: no secret for the daily challenge");
            _store.reset();
            return false;
        }
        _daily = std::make_unique<DailyChallenge>(*secret);
    }
    if (!_verifierGiven) {
        std::string error;
        if (!MakeVerifier(error)) {
            Log("leaderboard: " + error);
            _store.reset();
            _daily.reset();
            return false;
        }
    }
    HttpServer::Options http;
    http.host = options.host;
    http.port = options.port;
    http.threads = options.threads;
    http.headerDeadlineMilliseconds = options.headerDeadlineMilliseconds;
    http.bodyDeadlineMilliseconds = options.bodyDeadlineMilliseconds;
    http.maxBodyBytes = options.maxBodyBytes;
    http.maxConnections = options.maxConnections;
    http.maxConnectionsPerAddress = options.maxConnectionsPerAddress;
    http.backlog = options.backlog;
    http.reusePort = options.reusePort;
    http.keepAlive = options.keepAlive;
    // Comes last because requests can arrive at once, and they read the store, the daily
    // challenge, the verifier and the options.
    if (!_http.Start(
            http, [this](const HttpServer::Request& req) { return Handle(req); },
            [this](const std::string& line) { Log(line); })) {
        _store.reset();
        return false;
    }
    _port = _http.port();
    return true;
}

void GameServer::Stop() {
    // HTTP stops first, since the handlers use _store and _daily without a lock.
    _http.Stop();
    _store.reset();
    _daily.reset();
}

HttpServer::Response GameServer::Handle(const HttpServer::Request& req) {
    ++_requests;
    const std::string& allowed = _options.corsOrigin;
    // An empty corsOrigin turns cross-origin answers off. A preflight from an origin that is not
    // allowed falls through to Route, which answers OPTIONS with 404.
    const bool crossOrigin =
        !allowed.empty() && !req.origin.empty() && (allowed == "*" || allowed == req.origin);
    HttpServer::Response res;
    if (crossOrigin && req.method == "OPTIONS") {
        // The browser's preflight before a form post of another origin.
        res.status = 204;
        res.headers = {{"Access-Control-Allow-Methods", "GET, POST, OPTIONS"},
                       {"Access-Control-Allow-Headers", "Content-Type"},
                       {"Access-Control-Max-Age", "600"}};
        Log("OPTIONS " + req.path + " -> 204 preflight");
    } else {
        res = Route(req);
    }
    if (crossOrigin) {
        // The header can name one origin or "*", so with a single allowed origin the request's own
        // is sent back, which is equal to it here.
        res.headers.emplace_back("Access-Control-Allow-Origin", allowed == "*" ? "*" : req.origin);
        // Tells caches that the answer depends on the Origin header, so one made for this origin
        // is not reused for another.
        res.headers.emplace_back("Vary", "Origin");
    }
    return res;
}

HttpServer::Response GameServer::Route(const HttpServer::Request& req) {
    HttpServer::Response res;
    if ((req.method == "GET" || req.method == "HEAD") && (req.path == "/ping" || req.path == "/")) {
        Log(req.method + " " + req.path + " -> 200");
        // The untouched default response serves as the sign of life; neither the store nor the
        // verifier is asked.
        return res;
    }
    if ((req.method == "GET" || req.method == "HEAD") && req.path == "/daily") return DailyPlain();
    const std::string name = ApiName(req.path);
    // HEAD works for the plain pages above but not for the API, where it gets 404 like an unknown
    // path.
    if (name.empty() || (req.method != "GET" && req.method != "POST")) {
        res.status = 404;
        res.body = "not found";
        Log(req.method + " " + req.path + " -> 404");
        return res;
    }
    return HandleApi(req, name);
}

HttpServer::Response GameServer::HandleApi(const HttpServer::Request& req, const std::string& name) {
    const auto start = std::chrono::steady_clock::now();
    HttpServer::Response res;
    ServerBehaviour behaviour;
    {
        // The entry is copied so the lock is not held through decryption, store calls or a replay,
        // which would keep SetBehaviour waiting.
        std::shared_lock<std::shared_mutex> lock(_behaviourMutex);
        auto it = _behaviours.find(name);
        if (it != _behaviours.end()) behaviour = it->second;
    }
    // Logs the time spent in this function. A told delay is not part of it, because the delay is
    // only noted in the response.
    auto done = [&](int status, const std::string& what) {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count();
        Log(req.method + " " + req.path + " -> " + std::to_string(status) + " " + what + " " +
            std::to_string(ms) + " ms");
    };
    // Checked before the delay and the status, so it wins over both.
    if (behaviour.noAnswer) {
        res.holdUntilStop = true;
        done(0, "held until the server stops");
        return res;
    }
    res.delayMilliseconds = behaviour.delayMilliseconds;
    // A status below 400 is ignored and the request is handled normally. From 400 up no handler
    // runs, so nothing is stored.
    if (behaviour.httpStatus >= 400) {
        res.status = behaviour.httpStatus;
        res.body = "error";
        done(res.status, "as told");
        return res;
    }

    // A GET keeps this empty object as its input, so a submit by GET fails on the missing score.
    nlohmann::json input = nlohmann::json::object();
    if (req.method == "POST") {
        auto param = FormFields::Get(req.body, "inputParam");
        if (!param) {
            res.status = 400;
            done(400, "no inputParam");
            return res;
        }
        auto plain = Crypto::AES::Decrypt(*param);
        // With exceptions switched off, parse returns a discarded value for bad JSON, which the
        // next test catches together with arrays and plain values.
        nlohmann::json parsed = plain ? nlohmann::json::parse(*plain, nullptr, false) : nlohmann::json();
        if (!plain || parsed.is_discarded() || !parsed.is_object()) {
            res.status = 400;
            done(400, "inputParam does not decrypt to a JSON object");
            return res;
        }
        input = std::move(parsed);
    }

    // The common fields start out as a success; the handlers for submit, register and daily set
    // "_result" to an error first and back to 1 only at their end.
    nlohmann::json ack = nlohmann::json::object();
    ack["_time"] = DateTimeText::Format(LocalMilliseconds());
    ack["_result"] = 1;
    ack["_resultValue"] = "";
    ack["_blockInfo"] = {{"_type", 0}, {"_reason", ""}, {"_dueDate", DateTimeText::Format(0)}};
    ack["_server"] = {{"GameDB_ShardNumber", 0}};
    std::string what;
    if (name == kSubmit)
        Submit(input, ack, what);
    else if (name == kRegister)
        Register(req, ack, what);
    else if (name == kDaily)
        Daily(input, ack, what);
    else
        ack["_echo"] = input;
    // Overrides come after the handler, so they change the answer but not its effects: a submit
    // told to report state 0 has still stored its score.
    if (behaviour.state) ack["_result"] = *behaviour.state;
    if (!behaviour.resultValue.empty()) ack["_resultValue"] = behaviour.resultValue;
    if (behaviour.blockInfo) ack["_blockInfo"] = *behaviour.blockInfo;
    if (behaviour.padBytes > 0) ack["_padding"] = std::string(behaviour.padBytes, 'x');

    const std::string json = ack.dump();
    switch (behaviour.body) {
        case ServerBehaviour::Body::Normal:
            res.body = WrapAnswer(json);
            break;
        case ServerBehaviour::Body::Truncated:
            res.body = WrapAnswer(json);
            // Half the body loses the closing quote, so it is no longer a complete JSON string.
            res.body.resize(res.body.size() / 2);
            break;
        case ServerBehaviour::Body::NotBase64:
            // A valid JSON string, but "*" and "!" are outside the base64 alphabet, so a client
            // fails one step later than with the truncated body.
            res.body = "\"not*base64!\"";
            break;
        case ServerBehaviour::Body::WrongKey:
            res.body = WrongKeyAnswer(json);
            break;
    }
    res.contentType = "application/json";
    done(200, "state " + ack["_result"].dump() + (what.empty() ? "" : " (" + what + ")"));
    return res;
}

void GameServer::Register(const HttpServer::Request& req, nlohmann::json& ack, std::string& what) {
    ack["_result"] = kStateError;
    if (!_store) {
        what = "no leaderboard";
        return;
    }
    // Counted per peer address, so players behind one address share the allowance.
    auto count = _store->CountEvent("register:" + req.peer, _options.registrationWindowSeconds);
    if (!count) {
        what = "store failed";
        return;
    }
    // A count equal to the limit still passes. The event was counted before this test, whether or
    // not a player is made.
    if (*count > _options.registrationsPerWindow) {
        ack["_result"] = kStateTimeAbnormal;
        what = "too many new players from " + req.peer;
        return;
    }
    // If AddPlayer turns an id down, a fresh id and secret are drawn, up to three times. Missing
    // random text ends the loop at once.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Has to give the 32 hex digits that Authenticate demands of a player id.
        const std::string id = RecordSignature::RandomHex(16);
        const std::string secret = RecordSignature::RandomHex(32);
        if (id.empty() || secret.empty()) break;
        if (_store->AddPlayer(id, secret)) {
            ack["_result"] = 1;
            ack["_playerId"] = id;
            ack["_secret"] = secret;
            what = "new player";
            return;
        }
    }
    what = "no player made";
}

std::optional<std::string> GameServer::Authenticate(nlohmann::json& input, nlohmann::json& ack,
                                                    std::string& what) {
    // These iterators are used again after SignatureMatches has taken a field out and put it back.
    // That works because nlohmann::json keeps objects in a std::map by default, where erasing or
    // inserting one element leaves iterators to the others valid.
    const auto id = input.find("_playerId");
    const auto stamp = input.find(RecordSignature::kStamp);
    const auto nonce = input.find(RecordSignature::kNonce);
    if (id == input.end() || !id->is_string() || !IsHex(id->get<std::string>(), 32)) {
        ack["_result"] = kStateError;
        what = "not a player id";
        return std::nullopt;
    }
    const std::string player = id->get<std::string>();
    auto secret = _store->PlayerSecret(player);
    if (!secret) {
        ack["_result"] = kStateNotPermitted;
        what = "unknown player";
        return std::nullopt;
    }
    // Stamp and nonce are looked at only after this, so their values are known to come from a
    // holder of the player's secret.
    if (!SignatureMatches(input, *secret)) {
        ack["_result"] = kStateNotPermitted;
        what = "signature does not match";
        return std::nullopt;
    }
    if (stamp == input.end() || !stamp->is_number_integer() || nonce == input.end() || !nonce->is_string() ||
        !IsHex(nonce->get<std::string>(), 32)) {
        ack["_result"] = kStateError;
        what = "no time stamp or nonce";
        return std::nullopt;
    }
    // Positive when the record is older than the server's clock: stamp 940 at server time 1000
    // gives 60.
    const int64_t skew = RecordSignature::NowSeconds() - stamp->get<int64_t>();
    if (skew > _options.timeWindowSeconds || skew < -_options.timeWindowSeconds) {
        ack["_result"] = kStateTimeAbnormal;
        what = "time stamp " + std::to_string(skew) + " s off";
        return std::nullopt;
    }
    // Claimed last, so a record with a bad signature or stamp does not use up a nonce. The claim
    // has to last twice the window: with a window of 300 s, a record stamped 300 s ahead is
    // accepted for 600 s. A record refused later has spent its nonce and must be signed anew.
    switch (_store->ClaimNonce(nonce->get<std::string>(), 2 * _options.timeWindowSeconds)) {
        case ScoreStore::Claim::Fresh:
            return player;
        case ScoreStore::Claim::Seen:
            ack["_result"] = kStateTimeAbnormal;
            what = "nonce seen before";
            return std::nullopt;
        case ScoreStore::Claim::Failed:
            break;
    }
    ack["_result"] = kStateError;
    what = "store failed";
    return std::nullopt;
}

void GameServer::Submit(nlohmann::json& input, nlohmann::json& ack, std::string& what) {
    ack["_result"] = kStateError;
    if (!_store) {
        what = "no leaderboard";
        return;
    }
    const auto score = input.find("_score");
    // The range is tested before Authenticate, so a bad score costs neither a store lookup nor a
    // nonce.
    if (score == input.end() || !score->is_number_integer() || score->get<int64_t>() < 0 ||
        score->get<int64_t>() > ScoreStore::kMaxScore) {
        what = "not a player id and a score";
        return;
    }
    const auto player = Authenticate(input, ack, what);
    if (!player) return;
    ack["_result"] = kStateError;
    // A daily attempt names its day: today, or yesterday for a game that ran past midnight.
    std::string date;
    if (const auto daily = input.find("_daily"); daily != input.end()) {
        // The day is checked before the verifier runs, so a wrong date does not cost a replay.
        if (!daily->is_string() || !DailyChallenge::IsPlayable(daily->get<std::string>())) {
            what = "not a day of the daily challenge";
            return;
        }
        date = daily->get<std::string>();
    }
    const SubmissionVerifier::Verdict verdict = _verifier->Verify(input, score->get<int64_t>());
    if (!verdict.accepted) {
        ack["_result"] = verdict.state;
        what = "refused: " + verdict.reason;
        return;
    }
    std::string board = kBoard;
    if (!date.empty()) {
        // The seed counts only if the verifier replayed the game; a score accepted without a
        // replay cannot enter a daily board. The attempt is claimed after this test, so a replay
        // of another deal does not use it up.
        if (!verdict.replayed || verdict.seed != _daily->Seed(date)) {
            ack["_result"] = kStateNotSync;
            what = "refused: not the deal of " + date;
            return;
        }
        // One scored attempt per player and day, kept a little longer than the day can be named.
        switch (_store->ClaimNonce(DailyChallenge::AttemptKey(date, *player), 3 * 24 * 3600)) {
            case ScoreStore::Claim::Fresh:
                break;
            case ScoreStore::Claim::Seen:
                ack["_result"] = kStateDailyPlayed;
                ack["_resultValue"] = "the daily challenge of " + date + " is played already";
                what = "refused: a second attempt of " + date;
                return;
            case ScoreStore::Claim::Failed:
                what = "store failed";
                return;
        }
        // A daily score goes to that day's board instead of kBoard, not to both.
        board = DailyChallenge::BoardOf(date);
        ack["_daily"] = date;
    }
    // Stores the verifier's score, not the "_score" the client sent. The rank, count and best in
    // the answer come from this same call.
    auto rank = _store->Submit(board, *player, verdict.score);
    if (!rank) {
        what = "store failed";
        return;
    }
    ack["_result"] = 1;
    ack["_rank"] = rank->rank;
    ack["_playerCount"] = rank->count;
    ack["_bestScore"] = rank->best;
    if (verdict.replayed) what = "replayed";
}

void GameServer::Daily(nlohmann::json& input, nlohmann::json& ack, std::string& what) {
    ack["_result"] = kStateError;
    if (!_store || !_daily) {
        what = "no leaderboard";
        return;
    }
    // Taken once, so the board, the date and the seed in the answer belong to the same day even if
    // midnight passes meanwhile.
    const std::string date = DailyChallenge::Today();
    const std::string board = DailyChallenge::BoardOf(date);
    // Who is asking is told only to a signed record of that player.
    std::optional<ScoreStore::Rank> mine;
    // An input without a player id gets the public part of the answer. One with an id must pass
    // the full check; a failure ends the call rather than falling back to the public part.
    if (input.contains("_playerId")) {
        const auto player = Authenticate(input, ack, what);
        if (!player) return;
        mine = _store->RankOf(board, *player);
        if (!mine) {
            ack["_result"] = kStateError;
            what = "store failed";
            return;
        }
    }
    auto top = _store->Top(board, kDailyTopCount);
    if (!top) {
        what = "store failed";
        return;
    }
    nlohmann::json list = nlohmann::json::array();
    int64_t rank = 0, previous = -1;
    for (size_t i = 0; i < top->size(); ++i) {
        const ScoreStore::Entry& e = (*top)[i];
        // Relies on Top giving the best score first. Bests of 900, 700, 700, 500 get ranks 1, 2,
        // 2, 4, since a new score takes its position in the list. The start value -1 lies below
        // the scores Submit takes in, so the first entry gets rank 1.
        if (e.best != previous) rank = static_cast<int64_t>(i) + 1;  // ties share a rank
        previous = e.best;
        // The first digits of an id name a player without handing out the id.
        list.push_back({{"_rank", rank}, {"_name", e.playerId.substr(0, 8)}, {"_score", e.best}});
    }
    ack["_result"] = 1;
    ack["_date"] = date;
    ack["_seed"] = _daily->Seed(date);
    ack["_top"] = std::move(list);
    if (mine) {
        ack["_rank"] = mine->rank;
        ack["_playerCount"] = mine->count;
        ack["_bestScore"] = mine->best;
        // Rank 0 stands for a player without a score on today's board.
        ack["_played"] = mine->rank > 0;
    }
    what = "daily " + date;
}

HttpServer::Response GameServer::DailyPlain() {
    HttpServer::Response res;
    // _daily exists only when Start opened a store, so a server without one answers 404 here.
    if (!_daily) {
        res.status = 404;
        res.body = "no daily challenge";
        Log("GET /daily -> 404 no leaderboard");
        return res;
    }
    const std::string date = DailyChallenge::Today();
    res.contentType = "application/json";
    // Unlike the API answers this is bare JSON, neither encrypted nor quoted. It gives out today's
    // seed only, never that of a date the caller chooses.
    res.body = nlohmann::json{{"date", date}, {"seed", _daily->Seed(date)}}.dump();
    Log("GET /daily -> 200 " + date);
    return res;
}
