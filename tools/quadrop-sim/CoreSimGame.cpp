/*
 * Runs a whole game as one loop over a board value: a continue when the plays are out, then an
 * item, then a tap chosen by the player. Each action fills the shared _result, which has to be
 * read for its time and events before the next action reuses it. Steps enter the replay in the
 * order they were made, beside the seed and the tuning hash they depend on.
 */
#include "tools/quadrop-sim/CoreSimGame.h"

#include <algorithm>
#include <cmath>

#include "board/Block.h"
#include "board/BoardManager.h"
#include "board/GameFactor.h"
#include "game/GameItem.h"
#include "game/GameRules.h"
#include "game/GameScene.h"
#include "game/OfferItems.h"
#include "tools/quadrop-sim/Player.h"
#include "tools/quadrop-sim/SimBoard.h"

CoreSimGame::CoreSimGame(const SimSettings& settings, const GameFactor& factor)
    : _settings(settings), _factor(factor), _tuning(TuningOf(factor)) {}

CoreTuning CoreSimGame::TuningOf(const GameFactor& f) {
    return f.CoreTuningOf();
}

// Adds up removal delays but takes only the longest fall, since blocks fall side by side: four
// counted removals and falls of 1 and 3 cells cost four delays plus one fall of 3 cells.
double CoreSimGame::SecondsOf(const BoardResult& result) {
    // Falls start at DROP_SPEED and speed up by kDropAcceleration; the landing hops.
    auto fallTime = [](double cells) {
        if (cells <= 0.0) return 0.0;
        const double v0 = Block::DROP_SPEED, a = Block::kDropAcceleration, d = cells * 80.0;
        // The positive root of d = v0 * t + a * t * t / 2, solved for t.
        return (-v0 + std::sqrt(v0 * v0 + 2.0 * a * d)) / a;
    };
    int smallRemoved = 0;
    double longest = 0.0;
    bool boardCleared = false;
    for (const BoardEvent& e : result.events) {
        switch (e.type) {
            case BoardEvent::Type::BlockRemoved:
                // A removal with a negative order adds no delay of its own.
                smallRemoved += e.order >= 0 ? 1 : 0;
                break;
            case BoardEvent::Type::Fell:
                longest = std::max(longest, fallTime(BoardCore::RowOf(e.cell) - BoardCore::RowOf(e.to)));
                break;
            case BoardEvent::Type::Refilled:
                // Here order is the row the new block starts from: order 10 into row 7 is a fall
                // of 3 cells.
                longest = std::max(longest, fallTime(e.order - BoardCore::RowOf(e.cell)));
                break;
            case BoardEvent::Type::BigStarCleared:
                boardCleared = true;
                break;
            default:
                break;
        }
    }
    double seconds = smallRemoved * BoardManager::DESTROYBLOCK_DELAY_TIME + longest;
    if (boardCleared) seconds += BoardManager::kStarClearTime;
    // The hop is added once, and only if something fell.
    if (longest > 0.0) seconds += Block::kJumpTime;
    return seconds;
}

// Uses at most one item per call and returns true when it did, so that Play checks the plays again
// before anything else happens. Items are held back until the plays left are down to
// kShakePlayCount.
bool CoreSimGame::UseItems(BoardCore& board, GameResult& r, Replay* replay) {
    using eItem = PlayerProfile::eItem;
    if (!_settings.items || board.counters().plays > GameRules::kShakePlayCount) return false;
    // Items unlock by the high score, which in a simulated game starts at 0 and follows the score.
    const int highScore = board.counters().score;
    const std::pair<eItem, BoardCore::Item> items[] = {{eItem::Refresh, BoardCore::Item::Refresh},
                                                       {eItem::MakeBigBlock, BoardCore::Item::MakeBigBlock},
                                                       {eItem::BreakLock, BoardCore::Item::BreakLock}};
    for (const auto& [item, coreItem] : items) {
        if (board.ItemUsed(coreItem) || highScore < GameItem::UnlockScore(_factor, item)) continue;
        board.UseItem(coreItem, _result);
        // A refused item is neither recorded nor counted, and the next one in the list gets its
        // turn.
        if (!_result.accepted) continue;
        if (replay) replay->steps.push_back({Replay::Action::Item, static_cast<int>(coreItem)});
        r.itemsUsed |= 1u << GameItem::Index(item);
        r.seconds += SecondsOf(_result);
        return true;
    }
    return false;
}

GameResult CoreSimGame::Play(unsigned seed, Player& player, Replay* replay) {
    GameResult r;
    r.seed = seed;
    if (replay) {
        *replay = Replay{};
        replay->seed = seed;
        replay->tuning = _tuning.Hash();
    }
    player.Reset(seed);
    // The constructor reports the first fill through _result, which the next statement turns into
    // the starting time.
    BoardCore board(_tuning, seed, &_result);
    // The first fill's blocks start falling one after another, the last 63 steps after the first.
    r.seconds = SecondsOf(_result) + (BoardCore::kCells - 1) * double(Block::kDropStagger);

    // The first settle's offer, as the game makes it to a player past the first games.
    if (_settings.offers) {
        // The game draws the special chance from the effects' stream, not the one that deals the
        // blocks; here a stream of the game's own seed stands in for it.
        bool chance = false;
        if (_factor._specialChanceRate > 0.0001f) {
            CoreRandom offers(seed ^ 0x9E3779B9u);
            // With a rate of 0.25, a draw of 2500 still takes the chance and 2501 does not.
            chance = static_cast<float>(offers.Range(0, 10000)) / 10000.0f <= _factor._specialChanceRate;
        }
        if (chance) {
            board.GrantPlays(_factor._specialChancePlayCount, _result);
            if (replay && _result.accepted)
                replay->steps.push_back({Replay::Action::Plays, _factor._specialChancePlayCount});
            r.specialChances += 1;
        } else if (OfferItems::MinUnlockScore(_factor) <= 0 && OfferItems::AnyBelowLimit(_factor)) {
            r.adItemOffers += 1;
        }
    }

    SimBoard view(&board);
    BoardCore* live = &board;
    // Each probe copies the board as it stands at that moment, so the real game is never touched.
    // The fallback is returned when the tap is refused or leaves the copy without plays. The
    // pointer is to a local of Play, so view must not outlive this call.
    view.whatIf = [live](int index, const std::function<int(SimBoard&)>& probe, int fallback) {
        BoardCore copy = *live;
        if (!copy.Tap(index).accepted || copy.playsOut()) return fallback;
        SimBoard ahead(&copy);
        return probe(ahead);
    };

    for (;;) {
        // Checked first in each round because the action before may have spent the last play. A
        // continue goes back to the top, so the plays are tested again before a tap.
        if (board.playsOut()) {
            if (board.counters().continuesUsed < _settings.continues && board.ContinueLeft()) {
                board.Continue(_result);
                if (replay) replay->steps.push_back({Replay::Action::Continue, 0});
                continue;
            }
            break;
        }
        if (UseItems(board, r, replay)) continue;
        if (r.taps >= _settings.maxTaps) {
            r.capped = true;
            break;
        }
        const int index = player.ChooseTap(view);
        // A player that finds no tap, or names a cell that cannot be tapped, ends the game as
        // stuck instead of looping.
        if (index < 0 || !board.CanTap(index)) {
            r.stuck = true;
            break;
        }
        // The kind is read before the tap, which changes the cell.
        r.CountTap(view.KindOf(index));
        board.Tap(index, _result);
        if (replay) replay->steps.push_back({Replay::Action::Tap, index});
        for (const BoardEvent& e : _result.events)
            if (e.type == BoardEvent::Type::GroupCleared) {
                // A first clear with combo 1 raises maxCombo but is not counted as a combo tap.
                if (e.combo > 1) r.comboTaps += 1;
                r.maxCombo = std::max(r.maxCombo, e.combo);
            }
        r.seconds += SecondsOf(_result);
    }
    // Every way out of the loop arrives here, so stuck and capped games report their totals too.
    r.score = board.counters().score;
    if (replay) replay->score = r.score;
    r.counted = board.counters().countedTaps;
    r.continuesUsed = board.counters().continuesUsed;
    r.heartsGained = board.counters().heartsGained;
    r.level = board.level();
    return r;
}
