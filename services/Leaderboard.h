// The opt-in online leaderboard. With the deployment setting "server.host"
// empty (the default) it is off: the connector is never started and nothing
// is sent. When set ("server.port", "server.https" beside it), the game
// starts the connector and submits each game's score with a random player
// id made once per install (kept in the preferences, never a device
// identifier); the answer's rank is offered to whoever listens (the result
// popup). A leaderboard that cannot be reached stays silent. The best score
// not yet acknowledged is kept in the preferences ("Leaderboard_UnsentBest")
// and sent at the next contact: the next start or the next game's submission.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"

class Leaderboard : public Component {
    QD_COMPONENT(Leaderboard)
  public:
    static constexpr const char* kPlayerIdKey = "Leaderboard_PlayerId";
    static constexpr const char* kUnsentBestKey = "Leaderboard_UnsentBest";
    using RankListener = std::function<void(int64_t rank, int64_t playerCount)>;

    static bool IsEnabled();
    // "host:port" as the settings give it; "" when off.
    static std::string ServerAddress();
    // Points the connector at the server and starts it; nothing when off.
    static void StartIfEnabled();
    // This install's player id: 32 random lowercase hexadecimal digits.
    static std::string PlayerId();

    static Leaderboard* Instance();

    // Sends the score; the rank of this submission becomes known when the
    // answer arrives (or never).
    void SubmitScore(int64_t score);
    bool HasRank() const { return _rank > 0; }
    int64_t rank() const { return _rank; }
    int64_t playerCount() const { return _playerCount; }
    // Called once when the rank of the latest submission arrives (replaces
    // the previous listener).
    void SetRankListener(RankListener listener) { _listener = std::move(listener); }
    // Tells the listener the rank just stored.
    void OnRank();

    // The best score the server has not acknowledged yet; 0 for none.
    static int64_t UnsentBest();
    // Sends the kept unsent score, if any (without a rank for the popup).
    void SendUnsent();

    int64_t _rank = 0;
    int64_t _playerCount = 0;
    int _submission = 0;

  private:
    // One submission; `submission` 0 is a kept score, whose rank nobody shows.
    void Send(int64_t score, int submission);
    static void KeepUnsent(int64_t score);
    static void Delivered(int64_t score);

    RankListener _listener;
};
