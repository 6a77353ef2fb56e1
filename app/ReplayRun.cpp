/*
 * Replays a recorded game through the live game scene and reads the score at its end. Load turns a
 * file into a Replay, Setup writes the preferences, and Play then waits for the board, compares
 * tuning and seed with the replay, and makes the steps one by one. For each step it waits until
 * the game can take it, applies it, and waits until the game's own recorder has counted it. All
 * waiting goes through StepUntil, which advances the scenario runner frame by frame, so a failed
 * frame or a closed window ends the replay from any stage.
 */
#include "app/ReplayRun.h"

#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "board/core/BoardCore.h"
#include "engine/Engine.h"
#include "engine/FileReader.h"
#include "framework/PopupManager.h"
#include "game/GameItem.h"
#include "game/GameReplayRecorder.h"
#include "game/GameScene.h"
#include "game/GameSceneProbe.h"
#include "game/Global.h"
#include "game/PopupContinue.h"
#include "game/PopupResult.h"

namespace {
constexpr int kFramesPerSecond = 60;
// A replay is a few hundred actions; a file far larger is no replay.
constexpr size_t kMaxFileBytes = 16u << 20;

PopupManager* Popups() {
    return PopupManager::Find();
}

// Without a popup manager there can be no open popup, so a null manager counts as none.
bool NoPopup() {
    PopupManager* popups = Popups();
    return !popups || popups->OpenPopups().empty();
}

// Null both when there is no manager and when the manager has no such popup, so callers need just
// one check.
template <class T>
T* OpenPopup() {
    PopupManager* popups = Popups();
    return popups ? popups->GetPopupScript<T>() : nullptr;
}

// Names joined with commas for the error messages, or "none", so that a wait that ran out shows
// what was holding the game up.
std::string OpenPopupNames() {
    std::string names;
    if (PopupManager* popups = Popups())
        for (GameObject* p : popups->OpenPopups())
            names += (names.empty() ? "" : ", ") + popups->GetPopupName(p);
    return names.empty() ? "none" : names;
}

// The game takes a tap, an item or a chance now.
bool ReadyForPlay(GameScene* scene) {
    return scene && scene->IsFirstEndDrop() && GameSceneProbe::IsBoardSettled() && NoPopup() &&
           !scene->IsGrayRunning() && !Global::Instance()._gamePause;
}

// Maps the replay's item number to the game's own item. Any number other than the three named
// cases ends up as HeartPlus.
PlayerProfile::eItem GameItemOf(int coreItem) {
    switch (static_cast<BoardCore::Item>(coreItem)) {
        case BoardCore::Item::Refresh:
            return PlayerProfile::eItem::Refresh;
        case BoardCore::Item::MakeBigBlock:
            return PlayerProfile::eItem::MakeBigBlock;
        case BoardCore::Item::BreakLock:
            return PlayerProfile::eItem::BreakLock;
        default:
            return PlayerProfile::eItem::HeartPlus;
    }
}
}  // namespace

bool ReplayRun::Load(const std::string& file, Replay& out, std::string& error) {
    std::string text;
    // The reader puts its reason in `error`, which is then wrapped in a message that names the
    // file.
    if (!FileReader::Read(file, text, error, kMaxFileBytes)) {
        error = "cannot read the replay " + file + ": " + error;
        return false;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = file + " is not a replay (not a JSON document)";
        return false;
    }
    std::string why;
    if (!Replay::FromJson(document, out, why)) {
        error = file + " is not a replay of this game (" + why + ")";
        return false;
    }
    return true;
}

// Written as a small script, so the preferences take the same path as those of a scenario file. It
// must run before the scene reads them.
bool ReplayRun::Setup(std::string& error) {
    std::vector<ScenarioCommand> commands;
    const bool parsed = ScenarioScript::Parse(
        "pref Option_ServicesPolicy int 1\n"
        "pref Option_Prefab_Tutorial_Basic int 1\n"
        "pref Option_Prefab_Tutorial_Balloon int 1\n"
        "pref Option_Prefab_Tutorial_Heart int 1\n"
        "pref Option_Prefab_Tutorial_Lock int 1\n",
        commands, error);
    return parsed && _runner.RunSetup(commands, error);
}

// Runs the frames one at a time rather than as one command, so that the quit request is looked at
// before each of them.
bool ReplayRun::Frames(int count, std::string& error) {
    ScenarioCommand frame{ScenarioCommand::Kind::Frames};
    frame.count = 1;
    for (int i = 0; i < count; ++i) {
        // The window closed by its player ends the replay.
        if (Engine::HasCurrent() && Engine::Current().quitRequested()) {
            error = "the window was closed before the replay ended";
            return false;
        }
        if (!_runner.Run(frame, error)) return false;
    }
    return true;
}

// Tests before stepping, so a condition that already holds costs no frame, and tests once more
// after the last frame. The limit is 30 s * 60 = 1800 frames. False with an empty `error` means
// the time ran out; false with a text means a frame failed. Callers tell the two apart by that, so
// `error` has to be empty on entry.
template <class Ready>
bool ReplayRun::StepUntil(Ready ready, std::string& error) {
    const int limit = static_cast<int>(kActionLimitSeconds * kFramesPerSecond);
    for (int i = 0; i < limit; ++i) {
        if (ready()) return true;
        if (!Frames(1, error)) return false;
    }
    return ready();
}

// Only for messages, for example "tap on row 4, column 2". The last return covers a value outside
// the enum.
std::string ReplayRun::Describe(const Replay::Step& step) {
    switch (step.action) {
        case Replay::Action::Tap:
            return "tap on row " + std::to_string(BoardCore::RowOf(step.argument)) + ", column " +
                   std::to_string(BoardCore::ColOf(step.argument));
        case Replay::Action::Item:
            return std::string("item ") + GameItem::ButtonName(GameItemOf(step.argument));
        case Replay::Action::Continue:
            return "continue";
        case Replay::Action::Plays:
            return std::to_string(step.argument) + " extra plays";
    }
    return "action";
}

// Makes the action but does not confirm it: true means the call was made, and Play watches the
// recorder to learn whether the game took it.
bool ReplayRun::Apply(const Replay::Step& step, std::string& error) {
    GameScene* scene = GameSceneProbe::Scene();
    if (!scene) {
        error = "the game scene is gone";
        return false;
    }
    switch (step.action) {
        case Replay::Action::Tap: {
            ScenarioCommand tap{ScenarioCommand::Kind::Tap};
            // The command has no row field of its own; a tap carries the row in `count`, which is
            // where the runner reads it.
            tap.count = BoardCore::RowOf(step.argument);
            tap.col = BoardCore::ColOf(step.argument);
            return _runner.Run(tap, error);
        }
        case Replay::Action::Item:
            // As the item's confirmation grants it.
            switch (GameItemOf(step.argument)) {
                case PlayerProfile::eItem::Refresh:
                    scene->ItemRefreshGame();
                    break;
                case PlayerProfile::eItem::MakeBigBlock:
                    scene->ItemMakeBigBlockGame();
                    break;
                case PlayerProfile::eItem::BreakLock:
                    scene->ItemBreakLockGame();
                    break;
                default:
                    scene->ItemHeartPlusGame();
                    break;
            }
            return true;
        case Replay::Action::Continue: {
            // As the continue offer grants it once its advertisement was watched.
            PopupContinue* offer = OpenPopup<PopupContinue>();
            if (!offer) {
                error = "the game offers no continue here";
                return false;
            }
            offer->OnContinueGame();
            return true;
        }
        case Replay::Action::Plays: {
            const InGameData* data = scene->_inGameData.Get();
            // The game's own number of extra plays is compared before the chance is granted, since
            // a different number means this game has drifted from the recorded one. Missing game
            // data is reported as 0 plays.
            if (!data || data->_specialChancePlayCount != step.argument) {
                error = "the game's special chance gives " +
                        std::to_string(data ? data->_specialChancePlayCount : 0) + " plays, not " +
                        std::to_string(step.argument);
                return false;
            }
            scene->SpecialChanceGame();
            return true;
        }
    }
    return false;
}

// Expects an empty `error` on entry, because the messages for a wait that ran out are written only
// when StepUntil left none. `score` is set only once the result popup is open.
bool ReplayRun::Play(int& score, std::string& error) {
    // The first fill settles and the game answers its first settle.
    if (!StepUntil([] { return ReadyForPlay(GameSceneProbe::Scene()); }, error)) {
        if (error.empty()) error = "the game did not start (popups open: " + OpenPopupNames() + ")";
        return false;
    }
    GameScene* scene = GameSceneProbe::Scene();
    const GameFactor* factor = scene->_gameFactor.Get();
    const std::string tuning = factor ? GameReplayRecorder::TuningOf(*factor).Hash() : std::string();
    // Compared before the first action: under other tuning values the same taps would lead to
    // another score, and the failure would show up far from its cause.
    if (tuning != _replay.tuning) {
        error = "the replay was played with other tuning values (" + _replay.tuning + ", this game has " +
                tuning + ")";
        return false;
    }
    // The recorder must be running as well as hold the right seed, because the loop below relies
    // on its step count.
    if (!scene->replayRecorder().recording() || scene->replayRecorder().seed() != _replay.seed) {
        error = "the game was not dealt from the replay's seed " + std::to_string(_replay.seed);
        return false;
    }

    // 0.25 s * 60 = 15 frames in a window, none otherwise. The pause falls after the game is ready
    // and before the action is made.
    const int pause = _watchable ? static_cast<int>(kWatchPauseSeconds * kFramesPerSecond) : 0;
    for (size_t i = 0; i < _replay.steps.size(); ++i) {
        const Replay::Step& step = _replay.steps[i];
        const std::string which = "action " + std::to_string(i + 1) + " (" + Describe(step) + ")";
        // Asked for the scene anew on each test, so no pointer is held across the frames in
        // between. For a continue, a board that is ready for play also ends the wait; Apply then
        // fails at once with its own message instead of the wait using up its 30 s.
        auto canTake = [&step] {
            GameScene* s = GameSceneProbe::Scene();
            // A continue answers the offer; the board ready for play instead means none comes.
            if (step.action == Replay::Action::Continue && OpenPopup<PopupContinue>()) return true;
            return ReadyForPlay(s);
        };
        if (!StepUntil(canTake, error)) {
            if (error.empty())
                error = which + ": the game never got ready for it (popups open: " + OpenPopupNames() + ")";
            return false;
        }
        if (pause > 0 && !Frames(pause, error)) return false;
        if (!Apply(step, error)) {
            error = which + ": " + error;
            return false;
        }
        // Taken once the game has recorded it, as the game it replays did.
        auto taken = [i] {
            GameScene* s = GameSceneProbe::Scene();
            return s && s->replayRecorder().stepCount() > i;
        };
        if (!StepUntil(taken, error)) {
            if (error.empty()) error = which + ": the game did not take it";
            return false;
        }
    }

    // The game ends: a continue offer still open is declined, the result popup follows.
    auto ended = [] {
        if (PopupContinue* offer = OpenPopup<PopupContinue>()) offer->Close();
        return OpenPopup<PopupResult>() != nullptr;
    };
    if (!StepUntil(ended, error)) {
        if (error.empty()) {
            const GameScene* s = GameSceneProbe::Scene();
            const InGameData* data = s ? s->_inGameData.Get() : nullptr;
            // The plays left show how far the game was from its end when the actions ran out.
            error = "the replay's actions end before its game does (" +
                    std::to_string(data ? data->_playCount : 0) + " plays left)";
        }
        return false;
    }
    // Fetched again because frames have passed since the first lookup; a scene that is gone gives
    // a score of 0.
    scene = GameSceneProbe::Scene();
    score = scene && scene->_inGameData ? scene->_inGameData->_score : 0;
    // 3 s * 60 = 180 frames. Closing the window during this hold still makes the replay fail,
    // although the score is already set.
    if (_watchable && !Frames(static_cast<int>(kResultHoldSeconds * kFramesPerSecond), error)) return false;
    return true;
}
