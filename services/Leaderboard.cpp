#include "services/Leaderboard.h"

#include <openssl/rand.h>

#include "engine/FindOrCreate.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "engine/TypeRegistry.h"
#include "framework/Crypto.h"
#include "framework/InstanceMsg.h"
#include "framework/Log.h"
#include "network/WWWErrorCode.h"
#include "network/WebConnector.h"
#include "services/LeaderboardSubmitReq.h"
#include "services/WWWLeaderboardSubmit.h"

QD_REGISTER_COMPONENT(Leaderboard)
QD_REGISTER_COMPONENT(WWWLeaderboardSubmit)

namespace {

bool ValidPlayerId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

bool WWWLeaderboardSubmit::GetAckState(AckParam& ack) {
    if (ack._result != STATE::STATE_IGNORE_ACK_MSG_BOX) return WWWData::GetAckState(ack);
    ack._result = STATE::STATE_SUCCESS;
    if (InstanceMsg* msg = InstanceMsg::Instance())
        ShowPlain(
            msg->AddMsg(ServerText(ack._resultValue), InstanceMsg::Position::Center, kServerMessageSeconds));
    return true;
}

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
    WWWErrorCode::Register({{WWWLeaderboardSubmit::kTypeName, {1, 1}}});
    WebConnector::setConnectInfo(https, host + ":{0}/", port);
    WebConnector::setConnectPingInfo(std::string(https ? "https://" : "http://") + host + ":{0}/ping", port);
    WebConnector::Start();
    Log::Normal("Leaderboard: scores go to " + ServerAddress());
}

std::string Leaderboard::PlayerId() {
    std::string id = Prefs::GetString(kPlayerIdKey);
    if (ValidPlayerId(id)) return id;
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        Log::Error("Leaderboard: no random bytes for a player id");
        return "";
    }
    id = Crypto::Hex(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
    Prefs::SetString(kPlayerIdKey, id);
    Prefs::Save();
    return id;
}

Leaderboard* Leaderboard::Instance() {
    return FindOrCreate<Leaderboard>();
}

void Leaderboard::OnRank() {
    if (!_listener || !HasRank()) return;
    RankListener listener = _listener;  // the listener may replace itself
    listener(_rank, _playerCount);
}

void Leaderboard::SubmitScore(int64_t score) {
    _rank = 0;
    _playerCount = 0;
    const int submission = ++_submission;
    WebConnector* connector = WebConnector::Find();
    if (!IsEnabled() || !connector || !connector->isActive()) return;
    const std::string id = PlayerId();
    if (id.empty()) return;
    WWWLeaderboardSubmit* www = connector->Add<WWWLeaderboardSubmit>();
    auto req = www->GetReq<LeaderboardSubmitReq>();
    req->_playerId = id;
    req->_score = score;
    www->_async = true;
    Handle<Leaderboard> self(this);
    www->_callBack = [self, submission](WWWData* w) {
        Leaderboard* board = self.Get();
        if (!board || board->_submission != submission) return;  // a later game's score went since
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
