// The opt-in online leaderboard. With the deployment setting "server.host"
// empty (the default) it is off: the connector is never started and nothing
// is sent. When set ("server.port", "server.https" beside it), the game
// starts the connector, asks the server once for a player id and its
// secret (PlayerCredentials; no device identifier), and submits each game's
// score signed with that secret; the answer's rank is offered to whoever
// listens (the result popup). A score finished before the player is known
// waits for the answer. A leaderboard that cannot be reached stays silent.
// A submission carries the game's replay when the game hands one over: the
// server plays the game again and keeps the score it reaches, and refuses a
// replay that does not give the score sent. The best score not yet
// acknowledged is kept in the preferences ("Leaderboard_UnsentBest", its
// replay beside it) and sent at the next contact: the next start or the next
// game's submission; a score the server refuses for its replay is dropped.
//
// The daily challenge: RequestDaily asks for the day's deal (date and seed)
// and its board, SubmitDaily sends the one scored attempt of the day.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "services/LeaderboardDailyAck.h"

class Leaderboard : public Component {
    QD_COMPONENT(Leaderboard)
  public:
    static constexpr const char* kUnsentBestKey = "Leaderboard_UnsentBest";
    static constexpr const char* kUnsentReplayKey = "Leaderboard_UnsentReplay";
    using RankListener = std::function<void(int64_t rank, int64_t playerCount)>;
    // The day's deal and board as the server tells them; `ok` false when it did not.
    struct Daily {
        bool ok = false;
        int state = -1;  // the answer's result state; -1: no answer
        std::string date;
        uint32_t seed = 0;
        std::vector<LeaderboardDailyAck::Entry> top;
        int64_t rank = 0;  // 0: no score today
        int64_t playerCount = 0;
        int64_t best = 0;
        bool played = false;
    };
    using DailyListener = std::function<void(const Daily&)>;
    // The outcome of a daily attempt: the result state (1 taken, 16 played
    // already, 6 not the day's deal; -1 no answer or no player) and the rank.
    using DailyResultListener = std::function<void(int state, int64_t rank, int64_t playerCount)>;
    // Result states of the leaderboard's refusals, as the server uses them.
    static constexpr int kStateReplayDiffers = 6;
    static constexpr int kStateTuningUnknown = 11;
    static constexpr int kStateDailyPlayed = 16;
    // What a result state means for a submission, for the log.
    static std::string StateText(int state);

    static bool IsEnabled();
    // "host:port" as the settings give it; "" when off.
    static std::string ServerAddress();
    // Points the connector at the server, starts it and, at first contact,
    // asks for a player; nothing when off.
    static void StartIfEnabled();

    // The one built at start-up (app/AppServices); null, with a warning, when none was.
    static Leaderboard* Instance();

    // Sends the score with the game's replay (null: none; a server that
    // requires replays refuses it then); the rank of this submission becomes
    // known when the answer arrives (or never).
    void SubmitScore(int64_t score, const nlohmann::json& replay = nullptr);
    // Asks for the day's deal and board; the listener hears once (also on failure).
    void RequestDaily(DailyListener listener);
    // The day's attempt: its score and replay (of the day's seed) for `date`.
    void SubmitDaily(const std::string& date, int64_t score, const nlohmann::json& replay,
                     DailyResultListener listener);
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
    nlohmann::json _waitingReplay;  // and its replay

  private:
    // One submission; `submission` 0 is a kept score, whose rank nobody shows.
    void Send(int64_t score, const nlohmann::json& replay, int submission);
    static void KeepUnsent(int64_t score, const nlohmann::json& replay);
    static void Delivered(int64_t score);
    static nlohmann::json UnsentReplay();

    void SendScore(int64_t score, const nlohmann::json& replay, int submission);
    RankListener _listener;
};
