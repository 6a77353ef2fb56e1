// The opt-in online leaderboard. With the deployment setting "server.host"
// empty (the default) it is off: the connector is never started and nothing
// is sent. When set ("server.port", "server.https" beside it), the game
// starts the connector, asks the server once for a player id and its
// secret (PlayerCredentials; no device identifier), and submits each game's
// score signed with that secret; the answer's rank is offered to whoever
// listens (the result popup). A score finished before the player is known
// waits for the answer. A leaderboard that cannot be reached stays silent.
// The best score not yet acknowledged is kept in the preferences
// ("Leaderboard_UnsentBest") and sent at the next contact: the next start or
// the next game's submission.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"

class Leaderboard : public Component {
    QD_COMPONENT(Leaderboard)
  public:
    static constexpr const char* kUnsentBestKey = "Leaderboard_UnsentBest";
    using RankListener = std::function<void(int64_t rank, int64_t playerCount)>;

    static bool IsEnabled();
    // "host:port" as the settings give it; "" when off.
    static std::string ServerAddress();
    // Points the connector at the server, starts it and, at first contact,
    // asks for a player; nothing when off.
    static void StartIfEnabled();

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
    // Asks the server for a player id unless one is kept or asked for.
    void RequestPlayer();

    // The best score the server has not acknowledged yet; 0 for none.
    static int64_t UnsentBest();
    // Sends the kept unsent score, if any (without a rank for the popup).
    void SendUnsent();

    int64_t _rank = 0;
    int64_t _playerCount = 0;
    int _submission = 0;
    bool _playerRequested = false;  // a registration is in flight
    int64_t _waitingScore = -1;     // a score to send once the player is known

  private:
    // One submission; `submission` 0 is a kept score, whose rank nobody shows.
    void Send(int64_t score, int submission);
    static void KeepUnsent(int64_t score);
    static void Delivered(int64_t score);

    void SendScore(int64_t score, int submission);
    RankListener _listener;
};
