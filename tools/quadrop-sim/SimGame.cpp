/*
 * Builds one engine and plays whole games on it, one Play call after another. Play creates a fresh
 * object tree, routes the board's events to SimRules through callbacks, then alternates between
 * stepping frames until the board rests and asking the player for a block. The board value holds
 * the counters, and SyncFrom brings them into InGameData, which the rules and items read. The
 * generator is seeded before the tree is built, and the result is read before the tree is
 * destroyed. What-if questions run in a forked child, so the real game does not move for them.
 */
#include "tools/quadrop-sim/SimGame.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/AppServices.h"
#include "board/Block.h"
#include "board/BoardClipping.h"
#include "board/BoardHost.h"
#include "board/BoardManager.h"
#include "board/BoardRotation.h"
#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/GameBoardFeedback.h"
#include "game/GameItem.h"
#include "game/GameRules.h"
#include "tools/quadrop-sim/Player.h"
#include "tools/quadrop-sim/SimBoard.h"
#include "tools/quadrop-sim/SimRules.h"

namespace {

bool Settled(const BoardManager* board) {
    return board->IsSettled();
}

// Frames a settle may take before the game is given up on (a stuck state machine).
constexpr float kSettleLimitSeconds = 60.0f;

}  // namespace

SimGame::SimGame(const SimSettings& settings) : _settings(settings) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quadrop-sim-XXXXXX").string();
    // mkdtemp fills in the X's of the pattern in place, so each process gets a directory of its
    // own. On failure _dataDir stays empty, which the destructor checks before removing anything.
    if (char* made = mkdtemp(pattern.data())) _dataDir = made;
    EngineConfig config;
    config.dataDir = _dataDir;
    config.seed = 1u;
    config.logToFile = false;
    _engine = std::make_unique<Engine>(config);
    _services = std::make_unique<AppServices>(*_engine);  // as the program builds them
    GameObject* holder = GameObject::Create("GameFactor");
    _factor = holder->AddComponent<GameFactor>();
}

SimGame::~SimGame() {
    _engine.reset();
    std::error_code ec;
    // The error_code overload reports a failed removal through ec, so nothing is thrown out of the
    // destructor.
    if (!_dataDir.empty()) std::filesystem::remove_all(_dataDir, ec);
}

GameFactor& SimGame::factor() {
    return *_factor;
}

void SimGame::Step() {
    _engine->Step(_settings.frameTime);
}

// Uses at most one item per call and returns true, so that Play goes back to its settle loop
// before another item or tap is considered.
bool SimGame::UseItems(BoardManager* board, SimRules* rules, InGameData* data, GameResult& r) {
    // The items whose whole effect is on the board; the heart item's extra
    // plays are granted by the game scene alone, so it is not used here.
    using eItem = PlayerProfile::eItem;
    if (!_settings.items || data->_playCount > GameRules::kShakePlayCount) return false;
    // Items unlock by the high score, which the game raises as the score passes it.
    rules->RaiseHighScore();
    for (eItem item : {eItem::Refresh, eItem::MakeBigBlock, eItem::BreakLock}) {
        // An item is passed over once used, or while the high score is below its unlock score;
        // RaiseHighScore above makes this game's own score count.
        if (GameItem::IsUsed(*data, item) || data->_highScore < GameItem::UnlockScore(*_factor, item))
            continue;
        const BoardCore::Item coreItem = item == eItem::Refresh        ? BoardCore::Item::Refresh
                                         : item == eItem::MakeBigBlock ? BoardCore::Item::MakeBigBlock
                                                                       : BoardCore::Item::BreakLock;
        // The board can refuse an item; the next one in the list is then tried and nothing is
        // recorded.
        if (!board->UseItem(coreItem)) continue;
        data->SyncFrom(board->core());
        // One bit per item, so the result tells which items were used, not just how many.
        r.itemsUsed |= 1u << GameItem::Index(item);
        return true;
    }
    return false;
}

GameResult SimGame::Play(unsigned seed, Player& player, std::vector<TapRecord>* taps) {
    GameResult r;
    r.seed = seed;
    _engine->random().Force(seed);
    player.Reset(seed);

    // The game's object chain: the counters, then clipping -> rotation -> board.
    GameObject* root = GameObject::Create("Game");
    InGameData* data = root->AddComponent<InGameData>();
    SimRules* rules = root->AddComponent<SimRules>();
    GameObject* fxRoot = GameObject::Create("FxRoot", root);
    GameObject* clipping = GameObject::Create("BoardClipping", root);
    clipping->AddComponent<BoardClipping>();
    GameObject* rotation = GameObject::Create("BoardRotation", clipping);
    rotation->AddComponent<BoardRotation>();
    BoardManager* board = GameObject::Create("Board", rotation)->AddComponent<BoardManager>();
    // The rules are bound before InitBoard hands out the callbacks that call them. They keep a
    // pointer to r, so r has to outlive the object tree.
    rules->Begin(board, data, _factor, fxRoot, _settings.continues, _settings.offers, &r);

    // The callbacks capture a handle, not the raw pointer, and check it on each call, so a call
    // that comes after the component is gone does nothing.
    Handle<SimRules> hr(rules);
    BoardHost host;
    host.isFirstEndDropPending = [hr] {
        const SimRules* s = hr.Get();
        return s && !s->firstEndDropAnswered();
    };
    host.feedback = std::make_shared<GameBoardFeedback>();  // as in the game
    board->InitBoard(
        data, fxRoot,
        [hr](int index, int score, const BoardManager::BlockList* heartBlock, int playCount) {
            if (SimRules* s = hr.Get()) s->BoardDelegate(index, score, heartBlock, playCount);
        },
        nullptr,
        [hr] {
            if (SimRules* s = hr.Get()) s->FirstEndDropDelegate();
        },
        std::move(host));
    board->ClearBoard();
    data->SyncFrom(board->core());

    SimBoard view(board, data);
    // Captures view by reference and the tree's raw pointers, so it can be called only while this
    // Play is running.
    view.whatIf = [this, board, rules, &view](int index, const std::function<int(SimBoard&)>& probe,
                                              int fallback) {
        // A copy of this process taps, lets the board settle and reports.
        int fds[2];
        if (pipe(fds) != 0) return fallback;
        // The child gets its own copy of the board, the rules and the generator, so whatever it
        // steps or draws leaves the parent's game as it was.
        const pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            return fallback;
        }
        if (pid == 0) {
            close(fds[0]);
            Step();
            if (Block* b = board->FindBlock(index)) b->OnTouch();
            Step();
            // The limit is in simulated time: at 1/60 s a frame, 60 s is about 3600 frames.
            const int limit = static_cast<int>(kSettleLimitSeconds / _settings.frameTime);
            for (int i = 0; i < limit && !rules->over() && !Settled(board); ++i) Step();
            // A tap that ends the game leaves no further play to judge, so the fallback is sent in
            // place of a probe.
            const int value = rules->over() ? fallback : probe(view);
            ssize_t ignored = write(fds[1], &value, sizeof value);
            (void)ignored;
            // _exit skips destructors and exit handlers, so the child does not remove the data
            // directory that the parent is still using.
            _exit(0);
        }
        // The parent must drop its own write end before reading; otherwise a child that died
        // without writing would leave the read waiting forever.
        close(fds[1]);
        int value = fallback;
        // A child that died early gives a short read, which counts as no answer.
        if (read(fds[0], &value, sizeof value) != static_cast<ssize_t>(sizeof value)) value = fallback;
        close(fds[0]);
        int status = 0;
        // Reaps the child; a player may ask many times per game, and unreaped children would pile
        // up.
        waitpid(pid, &status, 0);
        return value;
    };

    const int settleLimit = static_cast<int>(kSettleLimitSeconds / _settings.frameTime);
    // Counts the settling frames since the last release, without the press and release frames. A
    // board that rests 40 frames after a tap gives the next TapRecord a wait of 40.
    int waited = 0;
    int frames = 0;
    while (!rules->over()) {
        int settling = 0;
        // A resting board is not enough at the start: the rules answer the first settle after a
        // delay, and no tap may come before that.
        while (!(Settled(board) && rules->firstEndDropAnswered()) && settling < settleLimit) {
            Step();
            ++settling;
        }
        waited += settling;
        frames += settling;
        if (settling >= settleLimit) {
            Debug::LogError("quadrop-sim: the board did not settle; game " + std::to_string(seed) + " stops");
            r.stuck = true;
            break;
        }
        if (UseItems(board, rules, data, r)) continue;
        if (r.taps >= _settings.maxTaps) {
            r.capped = true;
            break;
        }
        const int index = player.ChooseTap(view);
        if (index < 0) {
            r.stuck = true;
            break;
        }
        // Legality is checked after this frame, since the step can change the board between the
        // choice and the touch.
        Step();  // the press frame
        ++frames;
        Block* block = board->FindBlock(index);
        if (!block || !view.IsLegal(index)) {
            Debug::LogError(std::string("quadrop-sim: ") + player.Name() +
                            " chose a block that cannot be tapped");
            r.stuck = true;
            break;
        }
        // Kind and position are read before OnTouch, while the block is still where the player saw
        // it.
        r.CountTap(view.KindOf(index));
        if (taps) {
            int row = 0, col = 0;
            board->GetBlockPosFromIndex(index, row, col);
            taps->push_back({waited, row, col});
        }
        waited = 0;
        block->OnTouch();
        Step();  // the release frame
        ++frames;
    }

    r.score = data->_score;
    r.counted = data->_accumPlayCount;
    r.continuesUsed = data->_accumContinueCount;
    r.level = board->core().level();
    r.frames = frames;
    // Simulated time, not time on the clock: 3600 frames at 1/60 s are 60 seconds.
    r.seconds = static_cast<double>(frames) * _settings.frameTime;

    // Destroy only queues the tree. Without the Step after it, this board would live on into the
    // next game and SimRules would still point at r.
    GameObject::Destroy(root);
    Step();  // the destroy queue runs at the end of a frame
    return r;
}
