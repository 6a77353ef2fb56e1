#include "services/Leaderboard.h"

#include "engine/FindOrCreate.h"
#include "engine/Settings.h"
#include "engine/TypeRegistry.h"
#include "framework/Log.h"
#include "network/WWWErrorCode.h"
#include "network/WebConnector.h"
#include "services/LeaderboardSubmitReq.h"
#include "services/PlayerCredentials.h"
#include "services/WWWLeaderboardRegister.h"
#include "services/WWWLeaderboardSubmit.h"

QD_REGISTER_COMPONENT(Leaderboard)
QD_REGISTER_COMPONENT(WWWLeaderboardSubmit)
QD_REGISTER_COMPONENT(WWWLeaderboardRegister)

bool Leaderboard::IsEnabled() {
    return !Settings::Get("server.host").empty();
}

std::string Leaderboard::ServerAddress() {
    if (!IsEnabled()) return "";
    const std::string port = Settings::Get("server.port");
    return Settings::Get("server.host") + (port.empty() ? "" : ":" + port);
}

void Leaderboard::StartIfEnabled() {
    if (!IsEnabled()) return;
    const bool https = Settings::GetBool("server.https", false);
    const int port = Settings::GetInt("server.port", https ? 443 : 80);
    const std::string host = Settings::Get("server.host");
    // The request classes of the game, numbered by their place in the source layout.
    WWWErrorCode::Register(
        {{WWWLeaderboardSubmit::kTypeName, {1, 1}}, {WWWLeaderboardRegister::kTypeName, {1, 2}}});
    WebConnector::setConnectInfo(https, host + ":{0}/", port);
    WebConnector::setConnectPingInfo(std::string(https ? "https://" : "http://") + host + ":{0}/ping", port);
    WebConnector::Start();
    Log::Normal("Leaderboard: scores go to " + ServerAddress());
    if (!PlayerCredentials::Has())
        if (Leaderboard* board = Instance()) board->RequestPlayer();
}

Leaderboard* Leaderboard::Instance() {
    return FindOrCreate<Leaderboard>();
}

void Leaderboard::OnRank() {
    if (!_listener || !HasRank()) return;
    RankListener listener = _listener;  // the listener may replace itself
    listener(_rank, _playerCount);
}

void Leaderboard::RequestPlayer() {
    WebConnector* connector = WebConnector::Find();
    if (_playerRequested || PlayerCredentials::Has() || !IsEnabled() || !connector || !connector->isActive())
        return;
    _playerRequested = true;
    WWWLeaderboardRegister* www = connector->Add<WWWLeaderboardRegister>();
    www->GetReq<ReqParam>();
    www->_async = true;
    Handle<Leaderboard> self(this);
    www->_callBack = [self](WWWData* w) {
        Leaderboard* board = self.Get();
        if (!board) return;
        board->_playerRequested = false;
        auto ack = std::dynamic_pointer_cast<LeaderboardRegisterAck>(w->_ackParam);
        if (!ack || ack->_result != WWWState::STATE_SUCCESS) {
            Log::Normal("Leaderboard: no player made (state " +
                        std::to_string(w->_ackParam ? static_cast<int>(w->_ackParam->_result) : -1) + ")");
            board->_waitingScore = -1;
            return;
        }
        if (!PlayerCredentials::Store(ack->_playerId, ack->_secret)) {
            Log::Warning("Leaderboard: the server's player id or secret is malformed; not kept");
            return;
        }
        Log::Normal("Leaderboard: player " + ack->_playerId + " made");
        if (board->_waitingScore >= 0) {
            const int64_t score = board->_waitingScore;
            board->_waitingScore = -1;
            board->SendScore(score, board->_submission);
        }
    };
    www->Req();
}

void Leaderboard::SubmitScore(int64_t score) {
    _rank = 0;
    _playerCount = 0;
    const int submission = ++_submission;
    WebConnector* connector = WebConnector::Find();
    if (!IsEnabled() || !connector || !connector->isActive()) return;
    if (!PlayerCredentials::Has()) {
        // Sent once the server has made the player (only the latest game's score waits).
        _waitingScore = score;
        RequestPlayer();
        return;
    }
    SendScore(score, submission);
}

void Leaderboard::SendScore(int64_t score, int submission) {
    WebConnector* connector = WebConnector::Find();
    if (!connector || !connector->isActive()) return;
    WWWLeaderboardSubmit* www = connector->Add<WWWLeaderboardSubmit>();
    auto req = www->GetReq<LeaderboardSubmitReq>();
    req->_playerId = PlayerCredentials::Id();
    req->_secret = PlayerCredentials::Secret();
    req->_score = score;
    www->_async = true;
    Handle<Leaderboard> self(this);
    www->_callBack = [self, submission](WWWData* w) {
        Leaderboard* board = self.Get();
        if (!board || board->_submission != submission) return;  // a later game's score went since
        // A refused answer keeps its base record: the state is read from that.
        const int state = w->_ackParam ? static_cast<int>(w->_ackParam->_result) : -1;
        if (state != static_cast<int>(WWWState::STATE_SUCCESS))
            Log::Normal("Leaderboard: score refused (state " + std::to_string(state) + ")");
        if (state == static_cast<int>(WWWState::STATE_NOT_HAVE_PERMISSION)) {
            // The server does not know this player (its store was reset, say): a new
            // player is asked for now, for the next game's score.
            PlayerCredentials::Forget();
            board->RequestPlayer();
            return;
        }
        auto ack = std::dynamic_pointer_cast<LeaderboardSubmitAck>(w->_ackParam);
        if (!ack || ack->_result != WWWState::STATE_SUCCESS || ack->_rank <= 0 ||
            ack->_playerCount < ack->_rank)
            return;
        board->_rank = ack->_rank;
        board->_playerCount = ack->_playerCount;
        board->OnRank();
    };
    www->Req();
}
