// The daily challenge in the game scene. The "Daily" button of the pause
// popup asks, takes today's deal (DailyGame::Fetch: the server's, or the
// local one of the date) and starts a new game scene with that deal armed
// (Global::_nextDaily). The game that takes it is a daily game: this
// component sits on the game scene's object for that game only. A daily game
// is dealt from the day's seed, wears a small "Daily" tag on the HUD, makes
// no offer that changes the deal (no continue, no special chance, no ad item
// chance) and is not kept as a saved game. At its end the result popup shows
// the score and the day's local best (DailyGame::KeepBest), and with the
// leaderboard on and the server's deal the score goes to SubmitDaily with the
// replay: the day's first submission is the scored one, a later one is
// refused by the server ("played already"), which the popup says. The next
// game is a normal one.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "game/DailyGame.h"

class GameScene;
class PopupResult;
class UILabel;

class DailyRun : public Component {
    QD_COMPONENT(DailyRun)
  public:
    static constexpr const char* kTagName = "DailyTag";
    static constexpr const char* kTagText = "Daily";
    static constexpr const char* kQuestion = "Play the daily challenge?\nThis game is lost.";
    static constexpr const char* kBestTitle = "DAY'S BEST";
    static constexpr const char* kResultTitle = "DAILY";

    // What became of the day's attempt on the server.
    enum class Outcome { Local, Sending, Scored, PlayedAlready, Refused, NotSent };

    // The "Daily" button: asks first (the game in progress is lost), then StartToday.
    static void Ask();
    // Takes today's deal and starts a game scene on it.
    static void StartToday();
    // A new game starts in `scene`: when a daily deal is armed, it is taken,
    // this component is added for the game and returned; null for a normal game.
    static DailyRun* Begin(GameScene& scene);
    // The daily run of `scene`'s game; null for a normal game.
    static DailyRun* Of(const GameScene& scene);

    // The game has ended and the result popup (null: none) is open: the local
    // best is kept, the attempt is sent, the popup shows the day.
    void Finish(GameScene& scene, PopupResult* popup);

    static std::string OutcomeText(Outcome outcome, int64_t rank, int64_t playerCount);
    // For drivers and tests: {"date","seed","online","outcome","best"}; null for a normal game.
    static nlohmann::json Dump();

    const DailyGame::Deal& deal() const { return _deal; }
    Outcome outcome() const { return _outcome; }

    void Start() override;

  private:
    void ShowOutcome();

    DailyGame::Deal _deal;
    Outcome _outcome = Outcome::Local;
    int64_t _rank = 0;
    int64_t _playerCount = 0;
    bool _finished = false;
    Handle<UILabel> _resultLine;
};
