/*
 * Sends game scores to the server and keeps the best undelivered one, with its replay, in Prefs.
 * SubmitScore stores the score first, then Send passes it to SendScore, or lets it wait while
 * RequestPlayer has the server make a player. The answer decides whether the kept score is
 * cleared, and the submission number decides whether its rank is shown. Number 0 marks a kept
 * score sent again, which never shows a rank. Daily challenges use their own request and answer
 * path and are not kept.
 */
#include "services/Leaderboard.h"

#include <cstdlib>

#include "engine/Prefs.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "engine/TypeRegistry.h"
#include "framework/base/Log.h"
#include "network/WWWErrorCode.h"
#include "network/WebConnector.h"
#include "services/LeaderboardDailyReq.h"
#include "services/LeaderboardSubmitReq.h"
#include "services/PlayerCredentials.h"
#include "services/WWWLeaderboardDaily.h"
#include "services/WWWLeaderboardRegister.h"
#include "services/WWWLeaderboardSubmit.h"

QD_REGISTER_COMPONENT(Leaderboard)

namespace {

// 127.0.0.0/8, ::1 and localhost: the answers never leave the machine.
bool IsLoopback(const std::string& host) {
    std::string h = host;
    // A bracketed IPv6 host is unwrapped before the comparison: "[::1]" has 5 characters, and the
    // 3 from position 1 give "::1".
    if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
    return h == "localhost" || h == "::1" || h.rfind("127.", 0) == 0;
}

}  // namespace

bool WWWLeaderboardSubmit::GetAckState(AckParam& ack) {
    // Only this one state is handled here; the base class judges the others. It is turned into a
    // success, and the server's text becomes a passing message in the centre instead of a box.
    if (ack._result != STATE::STATE_IGNORE_ACK_MSG_BOX) return WWWData::GetAckState(ack);
    ack._result = STATE::STATE_SUCCESS;
    _notice = NetNotice{NetNotice::Kind::InstantMessage, ServerText(ack._resultValue), 0,
                        NetNotice::Place::Center, kServerMessageSeconds};
    return true;
}

// The host setting is the one switch for the whole feature: with no host nothing is started, kept
// or sent.
bool Leaderboard::IsEnabled() {
    return !Settings::Get("server.host").empty();
}

std::string Leaderboard::ServerAddress() {
    if (!IsEnabled()) return "";
    const std::string port = Settings::Get("server.port");
    // Host "localhost" with port "8080" gives "localhost:8080"; without a port setting the host
    // stands alone.
    return Settings::Get("server.host") + (port.empty() ? "" : ":" + port);
}

// The order matters: request classes and addresses are set before the connector starts, and the
// connector must be active before SendUnsent, which otherwise returns without sending.
void Leaderboard::StartIfEnabled() {
    if (!IsEnabled()) return;
    const bool https = Settings::GetBool("server.https", false);
    // Without a port setting the scheme decides: 443 for HTTPS, 80 for HTTP.
    const int port = Settings::GetInt("server.port", https ? 443 : 80);
    const std::string host = Settings::Get("server.host");
    // The request classes of the game, numbered by their place in the source layout.
    WWWErrorCode::Register({{WWWLeaderboardSubmit::kTypeName, {1, 1}},
                            {WWWLeaderboardRegister::kTypeName, {1, 2}},
                            {WWWLeaderboardDaily::kTypeName, {1, 3}}});
    WebConnector::setConnectInfo(https, host + ":{0}/", port);
    WebConnector::setConnectPingInfo(std::string(https ? "https://" : "http://") + host + ":{0}/ping", port);
    WebConnector::Start();
    Log::Normal("Leaderboard: scores go to " + ServerAddress());
    if (!https && !IsLoopback(host))
        Log::Warning(
            "Leaderboard: the game server is reached over plain HTTP (server.https is false): its answers "
            "could be read or forged on the way; serve it behind TLS");
    // The next contact: a best score that never reached the server goes now.
    if (Leaderboard* board = Instance()) board->SendUnsent();
    // SendUnsent may have asked for a player already; _playerRequested then makes this second
    // request do nothing.
    if (!PlayerCredentials::Has())
        if (Leaderboard* board = Instance()) board->RequestPlayer();
}

Leaderboard* Leaderboard::Instance() {
    return Services::Get<Leaderboard>();
}

void Leaderboard::OnRank() {
    // Nothing is reported without a listener or before a rank has arrived.
    if (!_listener || !HasRank()) return;
    RankListener listener = _listener;  // the listener may replace itself
    listener(_rank, _playerCount);
}

// The score is stored as text, and the whole text must be a positive number: "1200" gives 1200,
// while "12x" and "-5" give 0. Zero therefore means that nothing is kept.
int64_t Leaderboard::UnsentBest() {
    const std::string text = Prefs::GetString(kUnsentBestKey);
    if (text.empty()) return 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    return end && *end == '\0' && v > 0 ? v : 0;
}

// Used for log lines only; an unlisted state is shown by its number.
std::string Leaderboard::StateText(int state) {
    switch (state) {
        case 0:
            return "refused: no replay, a malformed one, or one over the server's limits";
        case kStateReplayDiffers:
            return "refused: the server's replay of the game does not give this score";
        case kStateTuningUnknown:
            return "refused: the game's tuning values are not the server's";
        case 15:
            return "refused: the server does not know this player or its signature";
        case kStateDailyPlayed:
            return "refused: the day's challenge is played already";
        case 23:
            return "refused: the request's time stamp or nonce";
        default:
            return "state " + std::to_string(state);
    }
}

nlohmann::json Leaderboard::UnsentReplay() {
    const std::string text = Prefs::GetString(kUnsentReplayKey);
    if (text.empty()) return nullptr;
    // The last argument turns exceptions off: damaged text gives a discarded value, which is not
    // an object, and so ends as a null replay.
    nlohmann::json replay = nlohmann::json::parse(text, nullptr, false);
    return replay.is_object() ? replay : nlohmann::json();
}

// Only a strictly better score replaces the kept one. With 500 kept, 300 and 500 change nothing,
// while 800 is stored.
void Leaderboard::KeepUnsent(int64_t score, const nlohmann::json& replay) {
    if (score <= UnsentBest()) return;
    Prefs::SetString(kUnsentBestKey, std::to_string(score));
    // Score and replay form a pair. When the new score has no replay the old one is deleted, or it
    // would be sent with a score it does not prove.
    if (replay.is_object())
        Prefs::SetString(kUnsentReplayKey, replay.dump());
    else
        Prefs::DeleteKey(kUnsentReplayKey);
    Prefs::Save();
}

void Leaderboard::Delivered(int64_t score) {
    // A better score may have been kept since this one went out.
    if (!Prefs::HasKey(kUnsentBestKey) || UnsentBest() > score) return;
    Prefs::DeleteKey(kUnsentBestKey);
    Prefs::DeleteKey(kUnsentReplayKey);
    Prefs::Save();
}

void Leaderboard::SendUnsent() {
    const int64_t unsent = UnsentBest();
    if (unsent > 0) Send(unsent, UnsentReplay(), 0);
}

// At most one request is under way. The call is cheap to repeat: it returns at once when a player
// exists or the connector is not active.
void Leaderboard::RequestPlayer() {
    WebConnector* connector = WebConnector::Find();
    if (_playerRequested || PlayerCredentials::Has() || !IsEnabled() || !connector || !connector->isActive())
        return;
    _playerRequested = true;
    auto www = connector->Add<WWWLeaderboardRegister>();
    www->GetReq<ReqParam>();
    www->_async = true;
    Handle<Leaderboard> self(this);
    www->_onResult = [self](const NetResult& r) {
        Leaderboard* board = self.Get();
        if (!board) return;
        // Asked again at the next need, also after a request that went unanswered.
        board->_playerRequested = false;
        auto ack = std::dynamic_pointer_cast<LeaderboardRegisterAck>(r.ack);
        if (!ack || ack->_result != WWWState::STATE_SUCCESS) {
            Log::Normal("Leaderboard: no player made (" +
                        (r.ack ? "state " + std::to_string(static_cast<int>(r.ack->_result))
                               : std::string(NetResult::KindName(r.kind))) +
                        ")");
            // Drops the waiting score only. A best score kept in Prefs is untouched and can go at
            // a later contact.
            board->_waitingScore = -1;
            return;
        }
        if (!PlayerCredentials::Store(ack->_playerId, ack->_secret)) {
            Log::Warning("Leaderboard: the server's player id or secret is malformed; not kept");
            return;
        }
        Log::Normal("Leaderboard: player " + ack->_playerId + " made");
        // A score of 0 is a valid waiting score, so -1 stands for none.
        if (board->_waitingScore >= 0) {
            const int64_t score = board->_waitingScore;
            const nlohmann::json replay = std::move(board->_waitingReplay);
            // The fields are cleared before sending, so a score that begins to wait during the
            // call is not wiped afterwards.
            board->_waitingScore = -1;
            board->_waitingReplay = nullptr;
            board->SendScore(score, replay, board->_submission);
        }
    };
    www->Req();
}

void Leaderboard::SubmitScore(int64_t score, const nlohmann::json& replay) {
    // The last game's rank is cleared at once, so it cannot be taken for this game's while the
    // answer is awaited.
    _rank = 0;
    _playerCount = 0;
    // Counted up even when the leaderboard is off. An answer that carries an older number no
    // longer matches and shows no rank.
    const int submission = ++_submission;
    if (!IsEnabled()) return;
    // Kept until the server has it: a game ended while the server is away
    // still reaches the leaderboard at the next contact.
    const int64_t unsent = UnsentBest();
    const nlohmann::json unsentReplay = unsent > score ? UnsentReplay() : nlohmann::json();
    KeepUnsent(score, replay);
    // With 900 kept and 700 just played, both go out: 900 as submission 0, then 700 under its own
    // number. With 700 kept and 900 played, 900 has replaced it and goes alone.
    if (unsent > score) Send(unsent, unsentReplay, 0);
    Send(score, replay, submission);
}

void Leaderboard::Send(int64_t score, const nlohmann::json& replay, int submission) {
    WebConnector* connector = WebConnector::Find();
    // A score that stops here is not lost if SubmitScore kept it as the best; it stays in Prefs.
    if (!IsEnabled() || !connector || !connector->isActive()) return;
    if (!PlayerCredentials::Has()) {
        // Sent once the server has made the player (only the latest game's score waits).
        _waitingScore = score;
        _waitingReplay = replay;
        RequestPlayer();
        return;
    }
    SendScore(score, replay, submission);
}

void Leaderboard::SendScore(int64_t score, const nlohmann::json& replay, int submission) {
    WebConnector* connector = WebConnector::Find();
    // Tested again because RequestPlayer's answer also leads here, some time after Send made its
    // own test.
    if (!connector || !connector->isActive()) return;
    auto www = connector->Add<WWWLeaderboardSubmit>();
    auto req = www->GetReq<LeaderboardSubmitReq>();
    req->_playerId = PlayerCredentials::Id();
    req->_secret = PlayerCredentials::Secret();
    req->_score = score;
    req->_replay = replay;
    www->_async = true;
    // The kept score goes beside a game's own: for the 400 ms repeat filter
    // neither is a repeat of the other, each is a score of its own.
    if (submission == 0 || UnsentBest() > 0) connector->_spanTimes.erase(WWWLeaderboardSubmit::kTypeName);
    // Answers can arrive after the component is gone, so they reach it through a handle and stop
    // when it gives null.
    Handle<Leaderboard> self(this);
    www->_onResult = [self, submission, score](const NetResult& r) {
        Leaderboard* board = self.Get();
        if (!board || !r.answered()) return;  // kept for the next contact
        // A refused answer keeps its base record: the state is read from that.
        const int state = static_cast<int>(r.ack->_result);
        if (state != static_cast<int>(WWWState::STATE_SUCCESS))
            Log::Normal("Leaderboard: score " + std::to_string(score) + " not taken (state " +
                        std::to_string(state) + ", " + StateText(state) + ")");
        if (state == kStateReplayDiffers || state == kStateTuningUnknown) {
            // The server will never take this game: it is not kept for the next contact.
            Delivered(score);
            return;
        }
        if (state == static_cast<int>(WWWState::STATE_NOT_HAVE_PERMISSION)) {
            // The server does not know this player (its store was reset, say): a new
            // player is asked for now, for the next game's score.
            PlayerCredentials::Forget();
            board->RequestPlayer();
            return;
        }
        auto ack = std::dynamic_pointer_cast<LeaderboardSubmitAck>(r.ack);
        // Any other refusal ends here with the kept score still in Prefs, to be tried again.
        if (!ack || ack->_result != WWWState::STATE_SUCCESS) return;
        board->Delivered(score);
        // The rank is shown for the latest game's own submission only.
        if (submission == 0 || board->_submission != submission) return;
        // A rank must lie between 1 and the number of players: 3 of 3 passes, while 0 of 3 and 5
        // of 3 are dropped.
        if (ack->_rank <= 0 || ack->_playerCount < ack->_rank) return;
        board->_rank = ack->_rank;
        board->_playerCount = ack->_playerCount;
        board->OnRank();
    };
    www->Req();
}

// The listener, if there is one, is called on every path, with a default Daily when nothing could
// be sent or no answer came. When there is no usable connection that happens before this method
// returns.
void Leaderboard::RequestDaily(DailyListener listener) {
    WebConnector* connector = WebConnector::Find();
    if (!IsEnabled() || !connector || !connector->isActive()) {
        if (listener) listener(Daily{});
        return;
    }
    auto www = connector->Add<WWWLeaderboardDaily>();
    auto req = www->GetReq<LeaderboardDailyReq>();
    // Credentials are optional here, so the challenge can be asked for before the server has made
    // a player.
    if (PlayerCredentials::Has()) {
        req->_playerId = PlayerCredentials::Id();
        req->_secret = PlayerCredentials::Secret();
    }
    www->_async = true;
    // Each ask is answered: the repeat filter would drop one made soon after another.
    connector->_spanTimes.erase(WWWLeaderboardDaily::kTypeName);
    // The callback captures the listener but not this component, so the listener must itself cope
    // with an answer that comes late.
    www->_onResult = [listener](const NetResult& r) {
        if (!r.answered()) {
            Log::Normal("Leaderboard: no daily challenge (no answer)");
            if (listener) listener(Daily{});
            return;
        }
        Daily daily;
        // Set before the answer is judged, so a refusal also hands its state to the listener.
        daily.state = static_cast<int>(r.ack->_result);
        auto ack = std::dynamic_pointer_cast<LeaderboardDailyAck>(r.ack);
        // Only the length of the date is checked: 10 characters, as in YYYY-MM-DD.
        if (ack && ack->_result == WWWState::STATE_SUCCESS && ack->_date.size() == 10) {
            daily.ok = true;
            daily.date = ack->_date;
            daily.seed = ack->_seed;
            daily.top = ack->_top;
            daily.rank = ack->_rank;
            daily.playerCount = ack->_playerCount;
            daily.best = ack->_bestScore;
            daily.played = ack->_played;
        } else {
            Log::Normal("Leaderboard: no daily challenge (state " + std::to_string(daily.state) + ")");
        }
        if (listener) listener(daily);
    };
    www->Req();
}

// The listener gets the state, rank and player count. State -1 with zeros means not sent or not
// answered; a refusal gives the server's state with zeros. Unlike an ordinary score, this one is
// neither kept in Prefs nor left waiting for a player.
void Leaderboard::SubmitDaily(const std::string& date, int64_t score, const nlohmann::json& replay,
                              DailyResultListener listener) {
    WebConnector* connector = WebConnector::Find();
    if (!IsEnabled() || !connector || !connector->isActive() || !PlayerCredentials::Has()) {
        // Asks for a player for a later attempt; this score is still reported as not sent.
        // RequestPlayer makes its own tests, so it does nothing if the connector is what is
        // missing.
        if (IsEnabled()) RequestPlayer();
        if (listener) listener(-1, 0, 0);
        return;
    }
    auto www = connector->Add<WWWLeaderboardSubmit>();
    auto req = www->GetReq<LeaderboardSubmitReq>();
    req->_playerId = PlayerCredentials::Id();
    req->_secret = PlayerCredentials::Secret();
    req->_score = score;
    req->_replay = replay;
    // The date is what sets this request apart from an ordinary score, which goes through the same
    // request class.
    req->_daily = date;
    www->_async = true;
    // Both kinds of score share one entry in the repeat filter, so a daily score sent just after
    // an ordinary one could count as its repeat.
    connector->_spanTimes.erase(WWWLeaderboardSubmit::kTypeName);
    www->_onResult = [listener, date, score](const NetResult& r) {
        if (!r.answered()) {
            Log::Normal("Leaderboard: daily " + date + " score not delivered (no answer)");
            if (listener) listener(-1, 0, 0);
            return;
        }
        const int state = static_cast<int>(r.ack->_result);
        auto ack = std::dynamic_pointer_cast<LeaderboardSubmitAck>(r.ack);
        // The cast gives null when a refusal carries only the base record, so rank and count are
        // read only if this holds.
        const bool taken = ack && ack->_result == WWWState::STATE_SUCCESS;
        if (!taken)
            Log::Normal("Leaderboard: daily " + date + " score " + std::to_string(score) +
                        " not taken (state " + std::to_string(state) + ", " + StateText(state) + ")");
        if (listener) listener(state, taken ? ack->_rank : 0, taken ? ack->_playerCount : 0);
    };
    www->Req();
}
