// The tuning simulator: overrides of the tuning values by name and their
// errors, the command line, the summaries, that every player only makes taps
// the board takes, that results do not depend on the number of worker
// processes, the offer and item policies, and that a simulated game replayed through the game program's
// scenario driver ends with the same score.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/Block.h"
#include "board/BoardManager.h"
#include "board/GameFactor.h"
#include "board/core/BoardCore.h"
#include "game/GameItem.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"
#include "tools/quadrop-sim/CoreSimGame.h"
#include "tools/quadrop-sim/FactorFields.h"
#include "tools/quadrop-sim/Player.h"
#include "tools/quadrop-sim/SceneFactor.h"
#include "tools/quadrop-sim/SimBoard.h"
#include "tools/quadrop-sim/SimGame.h"
#include "tools/quadrop-sim/SimOptions.h"
#include "tools/quadrop-sim/Stats.h"

namespace {

// A file that cannot be opened gives an empty string, so a missing CSV shows up as a wrong line
// count.
std::string Slurp(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The program path is quoted here, but args goes to the command line as it stands, so callers put
// their own quotes around paths. The result carries the exit status and the output, which the
// tests below check separately.
ProgramResult RunSim(const std::string& args) {
    return RunCommand(std::string("'") + SimPath() + "' --no-progress " + args);
}

// ---------------------------------------------------------------- tuning values by name

class FactorFieldsTest : public ::testing::Test {
  protected:
    // The factor belongs to the game, and members are initialised in the order they are declared,
    // so game has to stay above the reference. GoogleTest builds a new fixture for each test, so
    // overrides do not leak from one test into the next.
    SimGame game{SimSettings{}};
    GameFactor& factor = game.factor();
};

TEST_F(FactorFieldsTest, SetsFieldsOfEveryKindByName) {
    std::string error;
    ASSERT_TRUE(FactorFields::Set(factor, "_playCount", "37", error)) << error;
    ASSERT_TRUE(FactorFields::Set(factor, "_specialChanceRate", "0.5", error)) << error;
    ASSERT_TRUE(FactorFields::Set(factor, "_isEvent1", "true", error)) << error;
    // The three parts land in x, y and z in the order written, which is why z is expected to be
    // 0.5 below.
    ASSERT_TRUE(FactorFields::Set(factor, "_level3RateColor", "0.2,0.3,0.5", error)) << error;
    ASSERT_TRUE(FactorFields::Set(factor, "_level8BlockCollectorCount", "80", error)) << error;
    ASSERT_TRUE(FactorFields::Set(factor, "_vibrationNormal", "2", error)) << error;
    EXPECT_EQ(factor._playCount, 37);
    EXPECT_FLOAT_EQ(factor._specialChanceRate, 0.5f);
    EXPECT_TRUE(factor._isEvent1);
    EXPECT_FLOAT_EQ(factor._level3RateColor.z, 0.5f);
    // The level value was set by its field name but is read back through the level lookup, so this
    // also shows that the name and level 8 lead to the same field.
    GameFactor::LevelFactor level8;
    ASSERT_TRUE(factor.GetLevelFactor(8, level8));
    EXPECT_EQ(level8._blockCollectorCount, 80);
    EXPECT_EQ(static_cast<int>(factor._vibrationNormal), 2);
}

TEST_F(FactorFieldsTest, RefusesUnknownNamesAndBadValuesAndKeepsTheField) {
    struct Case {
        const char* key;
        const char* value;
        const char* message;
    };
    // Each message is a part of the expected error text. The first two rows differ from a real
    // name by case or by the underscore and must earn a suggestion. "12abc" and "0.2x" start with
    // a valid number, so the parser has to consume the whole text. 20000 parses but lies outside
    // the range, and "nan" must not count as a number. In the last row two good parts come before
    // the bad one.
    const Case cases[] = {
        {"_playcount", "10", "did you mean _playCount?"},
        {"playCount", "10", "did you mean _playCount?"},
        {"_noSuchField", "1", "GameFactor has no field '_noSuchField'"},
        {"_playCount", "ten", "bad value 'ten' for _playCount (an integer)"},
        {"_playCount", "12abc", "bad value '12abc'"},
        {"_playCount", "1.5", "bad value '1.5'"},
        {"_playCount", "", "bad value ''"},
        {"_playCount", "20000", "_playCount = 20000 is outside 0 to 10000"},
        {"_scoreBigBlock", "-1", "_scoreBigBlock = -1 is outside"},
        {"_specialChanceRate", "nan", "(a number)"},
        {"_specialChanceRate", "0.2x", "bad value"},
        {"_isEvent1", "maybe", "(true or false)"},
        {"_level1RateColor", "0.5,0.5", "(three numbers, as x,y,z)"},
        {"_level1RateColor", "0.5,0.5,a", "bad value"},
    };
    // Copies taken before the refused calls, one for each of three field types. The comparisons
    // after the loop show that a refused Set writes nothing, not even the leading parts of a
    // vector whose last part is bad.
    const int plays = factor._playCount;
    const float rate = factor._specialChanceRate;
    const glm::vec3 colour = factor._level1RateColor;
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(FactorFields::Set(factor, c.key, c.value, error)) << c.key << "=" << c.value;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.key << "=" << c.value << ": " << error;
    }
    EXPECT_EQ(factor._playCount, plays);
    EXPECT_FLOAT_EQ(factor._specialChanceRate, rate);
    EXPECT_EQ(factor._level1RateColor, colour);
}

TEST_F(FactorFieldsTest, EveryValueOfTheGameSceneIsAFieldAndIsRead) {
    // The scene's values differ from the component's defaults in nothing today,
    // so change one first to see that the scene is really read.
    factor._playCount = 1;
    std::string error;
    ASSERT_TRUE(SceneFactor::Load(SceneFactor::DefaultScene(), factor, error)) << error;
    // The 50 can only come from the scene, since the field was set to 1 just before the load.
    EXPECT_EQ(factor._playCount, 50);
    const std::string scene = Slurp(SceneFactor::DefaultScene());
    // The scene is searched as plain text, independent of the loader under test. The element is
    // cut from its opening to the next "/>", so this relies on GameFactor being written as a
    // self-closing tag.
    const size_t begin = scene.find("<Component type=\"GameFactor\"");
    ASSERT_NE(begin, std::string::npos);
    const std::string element = scene.substr(begin, scene.find("/>", begin) - begin);
    std::istringstream words(element);
    std::string word;
    int attributes = 0;
    // Splitting at white space yields one name="value" per word. The tag name has no equals sign
    // and is skipped, and type= names the component, not a field. Each other name has to be found
    // by FactorFields, so an attribute added to the scene without a matching field fails here.
    while (words >> word) {
        const size_t eq = word.find('=');
        if (eq == std::string::npos || word.rfind("type=", 0) == 0) continue;
        FactorFields::Field f;
        EXPECT_TRUE(FactorFields::Find(factor, word.substr(0, eq), f)) << word;
        ++attributes;
    }
    // Keeps the loop from passing on nothing, for example if the element were cut too short.
    EXPECT_GT(attributes, 50);
}

TEST(QuadropSimProgramTest, BadOverridesStopBeforeAnyGame) {
    struct Case {
        const char* args;
        const char* message;
    };
    // The sweep rows fail for different reasons: an end below the start, a missing step, an
    // unknown field, and a field that exists but is not numeric. Values are refused as well as
    // names, so the checks have to happen before any game is played.
    const Case cases[] = {
        {"--set _noSuchField=1", "GameFactor has no field '_noSuchField'"},
        {"--set _playCount=many", "bad value 'many' for _playCount"},
        {"--set _playCount", "--set needs KEY=VALUE"},
        {"--sweep _playCount=10:5:1", "FROM <= TO"},
        {"--sweep _playCount=10:20", "--sweep needs KEY=FROM:TO:STEP"},
        {"--sweep _nothing=1:2:1", "GameFactor has no field '_nothing'"},
        {"--sweep assignmentId=1:2:1", "needs a numeric field"},
        {"--player nobody", "unknown player 'nobody'"},
        {"--games 0", "--games needs an integer from 1"},
        {"--frame-time 0.2", "--frame-time needs seconds"},
        {"--continue sometimes", "--continue needs never, always or a count"},
        {"--bogus", "unknown option '--bogus'"},
    };
    for (const Case& c : cases) {
        // This runs the real program. Status 2 marks a refused command line, unlike the 1 that a
        // failed replay check gives further below. The absence of "games in" from the output
        // stands for no game having run.
        const ProgramResult r = RunSim(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
        EXPECT_EQ(r.output.find("games in"), std::string::npos) << c.args << ": no game may run";
    }
}

// ---------------------------------------------------------------- options and summaries

TEST(SimOptionsTest, SweepRangesIncludeTheirEnd) {
    struct Case {
        const char* arg;
        std::vector<std::string> values;
    };
    // The end belongs to the range only if a step lands on it: from 30 by 20 the next value after
    // 70 is 90, past both 70 and 75, so both rows stop at 70. In binary floating point 0.1 + 0.1 +
    // 0.1 comes out slightly above 0.3, so a plain comparison of a running sum would lose the last
    // value. The texts must also come out short, as "0.3". Equal ends give one value.
    const Case cases[] = {
        {"_playCount=30:70:20", {"30", "50", "70"}},
        {"_playCount=30:75:20", {"30", "50", "70"}},
        {"_specialChanceRate=0.1:0.3:0.1", {"0.1", "0.2", "0.3"}},
        {"_playCount=5:5:1", {"5"}},
    };
    for (const Case& c : cases) {
        SimOptions o;
        std::string error;
        ASSERT_TRUE(o.Parse({"--sweep", c.arg}, error)) << error;
        ASSERT_TRUE(o.sweep);
        EXPECT_EQ(o.sweep->Values(), c.values) << c.arg;
    }
}

TEST(SimOptionsTest, ContinuePolicyAndPlayers) {
    SimOptions o;
    std::string error;
    // A comma separates players and their order is kept. A number given to --continue becomes the
    // limit itself, and --set is split into a name and a value that is still text at this point.
    ASSERT_TRUE(o.Parse({"--player", "random,cautious", "--continue", "2", "--set", "_playCount=9"}, error));
    EXPECT_EQ(o.players, (std::vector<std::string>{"random", "cautious"}));
    EXPECT_EQ(o.ContinueLimit(), 2);
    ASSERT_EQ(o.sets.size(), 1u);
    EXPECT_EQ(o.sets[0].second, "9");
    SimOptions never;
    // No arguments at all is a valid command line: it means no continues and the greedy player.
    ASSERT_TRUE(never.Parse({}, error));
    EXPECT_EQ(never.ContinueLimit(), 0);
    EXPECT_EQ(never.players, std::vector<std::string>{"greedy"});
}

TEST(SimOptionsTest, OfferAndItemPolicies) {
    struct Case {
        std::vector<std::string> args;
        bool ok, offers, items;
    };
    // The two options share "never" but not their other word: offers take "always" and items take
    // "auto". A count, which --continue accepts, is refused for offers.
    const Case cases[] = {
        {{}, true, false, false},
        {{"--offers", "always"}, true, true, false},
        {{"--offers", "never", "--items", "auto"}, true, false, true},
        {{"--items", "never"}, true, false, false},
        {{"--offers", "3"}, false, false, false},
        {{"--items", "always"}, false, false, false},
    };
    for (const Case& c : cases) {
        SimOptions o;
        std::string error;
        // back() on an empty vector is undefined, and the first row has no arguments, hence the
        // test for empty in the message.
        EXPECT_EQ(o.Parse(c.args, error), c.ok) << (c.args.empty() ? "" : c.args.back());
        // A refused command line only has to explain itself; the values left in the options are
        // not looked at.
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(o.offers, c.offers);
        EXPECT_EQ(o.items, c.items);
    }
}

TEST(StatsTest, QuantilesInterpolateBetweenSortedValues) {
    // The input is unsorted on purpose. Sorted it is 0, 10, 20, 30, 40, with positions 0 to 4. The
    // 10 % point lies at 0.1 * 4 = 0.4, so 0 + 0.4 * 10 = 4; the 90 % point lies at 3.6, so 30 +
    // 0.6 * 10 = 36. A single value is its own quantile, and an empty list gives a count of 0.
    const Summary s = Stats::Of({10, 0, 40, 20, 30});
    EXPECT_DOUBLE_EQ(s.mean, 20);
    EXPECT_DOUBLE_EQ(s.median, 20);
    EXPECT_DOUBLE_EQ(s.p10, 4);
    EXPECT_DOUBLE_EQ(s.p90, 36);
    EXPECT_DOUBLE_EQ(s.min, 0);
    EXPECT_DOUBLE_EQ(s.max, 40);
    const Summary one = Stats::Of({7});
    EXPECT_DOUBLE_EQ(one.p10, 7);
    EXPECT_DOUBLE_EQ(one.p90, 7);
    EXPECT_EQ(Stats::Of({}).count, 0);
}

// ---------------------------------------------------------------- players

// Checks each choice against the blocks a touch reaches (Block::OnTouch) before passing it on.
class CheckingPlayer : public Player {
  public:
    explicit CheckingPlayer(std::unique_ptr<Player> inner) : _inner(std::move(inner)) {}
    const char* Name() const override { return _inner->Name(); }
    // The seed has to be passed on, or the wrapped player would choose without having been reset
    // for this game.
    void Reset(unsigned seed) override { _inner->Reset(seed); }
    int ChooseTap(SimBoard& view) override {
        const int index = _inner->ChooseTap(view);
        // The choice is judged before it is returned, while the board is still as the player saw
        // it.
        BoardManager* board = view.board();
        const Block* b = board->FindBlock(index);
        // The null test comes first because an index without a block must count as illegal rather
        // than be dereferenced. After that the board has to be at rest, and the block active, not
        // falling, free of ice and filed under the very index that was chosen.
        const bool touchable = b && board->boardState() == BoardManager::BoardState::None &&
                               b->_blockData._active && !b->_blockData._isDrop &&
                               b->_blockData._iceBlockCount <= 0 && b->_blockData._index == index;
        // A bad choice is counted but still passed on, so the game runs as it would without the
        // wrapper and the test fails afterwards with the player's name and seed.
        if (!touchable) ++illegal;
        ++choices;
        return index;
    }
    int illegal = 0;
    int choices = 0;

  private:
    std::unique_ptr<Player> _inner;
};

TEST(SimPlayersTest, EveryPlayerOnlyMakesTapsTheBoardTakes) {
    SimSettings settings;
    settings.continues = 1;  // a continue keeps the game going on a board that was left mid-play
    SimGame game(settings);
    std::string error;
    // Four plays and a continue worth two keep each game short and make the expected number of
    // small taps easy to work out.
    ASSERT_TRUE(FactorFields::Set(game.factor(), "_playCount", "4", error)) << error;
    ASSERT_TRUE(FactorFields::Set(game.factor(), "_continuePlayCount", "2", error)) << error;
    for (const std::string& name : Player::Names()) {
        // The lookahead runs a copy of the process per candidate: one short game is enough.
        const std::vector<unsigned> seeds =
            name == "lookahead" ? std::vector<unsigned>{11} : std::vector<unsigned>{11, 12};
        for (unsigned seed : seeds) {
            // A new wrapper for each game starts both counters at zero, so r.taps can be compared
            // with this game's choices alone.
            CheckingPlayer player(Player::Make(name));
            const GameResult r = game.Play(seed, player);
            EXPECT_EQ(player.illegal, 0) << name << " seed " << seed;
            EXPECT_FALSE(r.stuck) << name << " seed " << seed;
            // Equal numbers mean that each choice turned into exactly one tap. The next check
            // splits the taps into four kinds that must add up, so a tap counted twice or under no
            // kind shows.
            EXPECT_EQ(r.taps, player.choices) << name;
            EXPECT_EQ(r.taps, r.smallTaps + r.bigTaps + r.starTaps + r.bigStarTaps) << name;
            // Every tap but a small star's reaches the game as a board event.
            EXPECT_EQ(r.counted, r.taps - r.starTaps) << name << " seed " << seed;
            // The game ends when the plays run out: 4 plays, one continue of 2, plus hearts.
            EXPECT_EQ(r.smallTaps, 4 + 2 + r.heartsGained) << name << " seed " << seed;
            EXPECT_EQ(r.continuesUsed, 1) << name;
        }
    }
}

TEST(SimPlayersTest, OnTheBoardValueEveryPlayerOnlyMakesTapsTheValueTakes) {
    // The tuning of the game scene, with short games.
    SimGame holder{SimSettings{}};
    std::string error;
    // The scene is loaded before the overrides because loading writes _playCount too, and would
    // put the scene's value back over the 4.
    ASSERT_TRUE(SceneFactor::Load(SceneFactor::DefaultScene(), holder.factor(), error)) << error;
    ASSERT_TRUE(FactorFields::Set(holder.factor(), "_playCount", "4", error)) << error;
    ASSERT_TRUE(FactorFields::Set(holder.factor(), "_continuePlayCount", "2", error)) << error;
    SimSettings settings;
    settings.continues = 1;
    // Built once the holder's tuning is complete, so the short-game values are in place when the
    // game receives the factor.
    CoreSimGame game(settings, holder.factor());
    class Checking : public Player {
      public:
        explicit Checking(std::unique_ptr<Player> inner) : _inner(std::move(inner)) {}
        const char* Name() const override { return _inner->Name(); }
        void Reset(unsigned seed) override { _inner->Reset(seed); }
        int ChooseTap(SimBoard& view) override {
            const int index = _inner->ChooseTap(view);
            // The rule is asked of the board value itself here, not rebuilt from block fields as
            // in CheckingPlayer. A view without a core counts as illegal, so running on the wrong
            // kind of board fails the test instead of crashing it.
            if (!view.core() || !view.core()->CanTap(index)) ++illegal;
            ++choices;
            return index;
        }
        int illegal = 0, choices = 0;

      private:
        std::unique_ptr<Player> _inner;
    };
    for (const std::string& name : Player::Names())
        for (unsigned seed : {11u, 12u, 13u}) {
            Checking player(Player::Make(name));
            const GameResult r = game.Play(seed, player);
            EXPECT_EQ(player.illegal, 0) << name << " seed " << seed;
            EXPECT_FALSE(r.stuck) << name << " seed " << seed;
            EXPECT_EQ(r.taps, player.choices) << name;
            EXPECT_EQ(r.counted, r.taps - r.starTaps) << name << " seed " << seed;
            // 4 plays, one continue of 2, plus the hearts' plays.
            EXPECT_EQ(r.smallTaps, 4 + 2 + r.heartsGained) << name << " seed " << seed;
            EXPECT_EQ(r.continuesUsed, 1) << name;
            EXPECT_GT(r.seconds, 0.0) << name;
        }
}

TEST(SimPlayersTest, TheBoardValueDealsTheFirstBoardAndQueueTheEngineGameDealsForTheSameSeed) {
    SimGame game{SimSettings{}};
    std::string error;
    ASSERT_TRUE(SceneFactor::Load(SceneFactor::DefaultScene(), game.factor(), error)) << error;
    // Looks at the engine's first settled board, then stops the game.
    class Looking : public Player {
      public:
        const char* Name() const override { return "looking"; }
        int ChooseTap(SimBoard& view) override {
            BoardManager* board = view.board();
            for (int i = 0; i < BoardCore::kCells; ++i) {
                const Block* b = board->FindBlock(i);
                // A block becomes type, colour and ice; an empty cell becomes the single entry -1,
                // so it cannot equal a block. Ice below -1 is raised to -1 because the engine may
                // hold lower numbers for "no ice", and the comparison with the value's cells is
                // exact.
                cells.push_back(b ? std::vector<int>{static_cast<int>(b->_blockData._type),
                                                     static_cast<int>(b->_blockData._color),
                                                     std::max(-1, b->_blockData._iceBlockCount)}
                                  : std::vector<int>{-1});
                // Hearts are added up over the board, so the later comparison is of the total and
                // not of the cells that hold them.
                hearts += b ? b->_blockData._heartCount : 0;
            }
            for (const CoreRecord& r : board->Queue()) queue.push_back({r.color, r.ice, r.hearts});
            return -1;
        }
        std::vector<std::vector<int>> cells, queue;
        int hearts = 0;
    };
    // Both sides start from one factor: the engine game plays on it and TuningOf turns it into the
    // value's tuning. That leaves the seed as the thing that varies in the loop.
    const CoreTuning tuning = CoreSimGame::TuningOf(game.factor());
    for (unsigned seed : {1u, 2u, 3u, 40u, 41u}) {
        // The player appends to its lists and never clears them, so each seed needs a new one.
        Looking engine;
        game.Play(seed, engine);
        // Constructing the value already deals the board and fills the queue, so it can be read
        // without a tap.
        const BoardCore core(tuning, seed);
        std::vector<std::vector<int>> cells, queue;
        int hearts = 0;
        for (int i = 0; i < BoardCore::kCells; ++i) {
            const CoreCell& c = core.cell(i);
            // Kinds: the block record's types are Normal 0 and Star 1.
            cells.push_back(c.empty()
                                ? std::vector<int>{-1}
                                : std::vector<int>{c.kind == CoreCell::Kind::Star ? 1 : 0, c.color, c.ice});
            hearts += c.hearts;
        }
        for (const CoreRecord& r : core.Queue()) queue.push_back({r.color, r.ice, r.hearts});
        EXPECT_EQ(cells, engine.cells) << "seed " << seed;
        EXPECT_EQ(hearts, engine.hearts) << "seed " << seed;
        EXPECT_EQ(queue, engine.queue) << "seed " << seed;
    }
}

TEST(SimPlayersTest, OffersAndItemsFollowThePolicy) {
    using eItem = PlayerProfile::eItem;
    // One bit per item, at the item's index: items at indexes 0 and 2 would give binary 101, which
    // is 5. HeartPlus is left out of the expected mask although its score is set to zero below
    // with the others.
    const unsigned boardItems = (1u << GameItem::Index(eItem::Refresh)) |
                                (1u << GameItem::Index(eItem::MakeBigBlock)) |
                                (1u << GameItem::Index(eItem::BreakLock));
    struct Case {
        const char* name;
        bool offers, items;
        int extraPlays;  // plays beyond the 4 of the tuning
        unsigned itemsUsed;
    };
    const Case cases[] = {
        {"no policy", false, false, 0, 0u},
        {"offers", true, false, 3, 0u},
        {"items", false, true, 0, boardItems},
    };
    for (const Case& c : cases) {
        // The policies are set before the game is built, since the game takes its settings in the
        // constructor.
        SimSettings settings;
        settings.offers = c.offers;
        settings.items = c.items;
        SimGame game(settings);
        std::string error;
        for (const char* field :
             {"_itemRefreshScore", "_itemMakeBigBlockScore", "_itemBreakLockScore", "_itemHeartPlusScore"})
            ASSERT_TRUE(FactorFields::Set(game.factor(), field, "0", error)) << error;
        ASSERT_TRUE(FactorFields::Set(game.factor(), "_playCount", "4", error)) << error;
        // A rate of 1 takes luck out of the offer, so the test can expect exactly one chance in a
        // game with the policy on. With 3 plays granted, such a game has 4 + 3 = 7 small taps plus
        // those from hearts.
        ASSERT_TRUE(FactorFields::Set(game.factor(), "_specialChanceRate", "1", error)) << error;
        ASSERT_TRUE(FactorFields::Set(game.factor(), "_specialChancePlayCount", "3", error)) << error;
        for (unsigned seed : {21u, 22u}) {
            const std::unique_ptr<Player> player = Player::Make("greedy");
            const GameResult r = game.Play(seed, *player);
            EXPECT_FALSE(r.stuck) << c.name << " seed " << seed;
            EXPECT_EQ(r.specialChances, c.offers ? 1 : 0) << c.name << " seed " << seed;
            EXPECT_EQ(r.smallTaps, 4 + c.extraPlays + r.heartsGained) << c.name << " seed " << seed;
            // An exact match of the mask: an item used without the policy fails, and so does a
            // board item that was never used with it.
            EXPECT_EQ(r.itemsUsed, c.itemsUsed) << c.name << " seed " << seed;
        }
    }
}

TEST(SimPlayersTest, GreedyTakesTheBestScoringBigBlock) {
    SimGame game{SimSettings{}};
    std::string error;
    ASSERT_TRUE(FactorFields::Set(game.factor(), "_playCount", "15", error));
    // Each choice of greedy scores at least as much as any other legal tap at that moment.
    class Watching : public Player {
      public:
        const char* Name() const override { return "watching greedy"; }
        void Reset(unsigned seed) override { _greedy->Reset(seed); }
        int ChooseTap(SimBoard& view) override {
            const int chosen = _greedy->ChooseTap(view);
            // Starting at 0 means that on a board where nothing scores, a choice worth 0 passes.
            // Ties pass as well, since only a strictly lower score counts as worse.
            int best = 0;
            // The list is copied before the walk, so calling TapScore on the same view cannot
            // disturb it.
            for (int index : std::vector<int>(view.LegalTaps())) best = std::max(best, view.TapScore(index));
            if (view.TapScore(chosen) < best) ++worse;
            if (best > 0) ++scoring;
            return chosen;
        }
        std::unique_ptr<Player> _greedy = Player::Make("greedy");
        int worse = 0;
        int scoring = 0;
    } watching;
    game.Play(5, watching);
    EXPECT_EQ(watching.worse, 0);
    // Without this the test could pass on a game where no tap ever scored and greedy had nothing
    // to choose between.
    EXPECT_GT(watching.scoring, 3) << "the game should offer scoring taps";
}

// ---------------------------------------------------------------- determinism

TEST(QuadropSimProgramTest, ResultsDoNotDependOnTheNumberOfJobs) {
    TempFolder dir;
    // The text ends inside an open quote; each call adds its folder and closes it. Options that
    // follow, such as --jobs, come after that quote.
    const std::string common = "--games 5 --player greedy,random --seed 40 --sweep _playCount=8:12:4 --out '";
    const ProgramResult one = RunSim(common + dir.file("one") + "'");
    const ProgramResult three = RunSim(common + dir.file("three") + "' --jobs 3");
    ASSERT_EQ(one.status, 0) << one.output;
    ASSERT_EQ(three.status, 0) << three.output;
    const std::string a = Slurp(dir.file("one/games.csv"));
    const std::string b = Slurp(dir.file("three/games.csv"));
    // One header line, then 5 games for each of 2 players at each of 2 sweep values, 8 and 12: 1 +
    // 20 = 21 lines.
    EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 1 + 5 * 2 * 2);
    // The files are compared byte for byte, so the rows must come out in the same order whichever
    // worker finishes first.
    EXPECT_EQ(a, b);
    // Game i has seed S + i, whichever player or setting plays it.
    EXPECT_NE(a.find("greedy,_playCount,12,4,44,"), std::string::npos) << a;
    for (const char* plot :
         {"one/score_all.png", "one/score_greedy.png", "one/score_random.png", "one/sweep_playCount.png"}) {
        // Bytes 1 to 3 of a PNG file spell its name, after a first byte that is not text. The size
        // check rules out a file that holds little more than a header.
        const std::string png = Slurp(dir.file(plot));
        EXPECT_GT(png.size(), 1000u) << plot;
        EXPECT_EQ(png.substr(1, 3), "PNG") << plot;
    }
    // A later run into the same folder leaves no picture of the earlier one behind.
    const ProgramResult again = RunSim("--games 3 --player greedy --seed 40 --out '" + dir.file("one") + "'");
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_TRUE(std::filesystem::exists(dir.file("one/score_greedy.png")));
    // The second run has one player and no sweep, so these three pictures could only be left over
    // from the first.
    for (const char* stale : {"one/score_all.png", "one/score_random.png", "one/sweep_playCount.png"})
        EXPECT_FALSE(std::filesystem::exists(dir.file(stale))) << stale;
}

TEST(QuadropSimProgramTest, OnTheBoardValueTheFrameTimeChangesNoResult) {
    TempFolder dir;
    const std::string common = "--games 6 --player greedy,cautious --seed 3 --out '";
    const ProgramResult fine = RunSim(common + dir.file("fine") + "'");
    // The same games with another frame time. The value has no frames to wait for, so neither a
    // score nor any other column may move.
    const ProgramResult coarse = RunSim(common + dir.file("coarse") + "' --frame-time 0.03");
    ASSERT_EQ(fine.status, 0) << fine.output;
    ASSERT_EQ(coarse.status, 0) << coarse.output;
    const std::string a = Slurp(dir.file("fine/games.csv"));
    EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 1 + 6 * 2);
    // The whole CSV has to match, which also means that nothing measured by the clock may be
    // written to it. The speed is looked for in the program's output instead.
    EXPECT_EQ(a, Slurp(dir.file("coarse/games.csv")));
    EXPECT_NE(fine.output.find("games/s"), std::string::npos) << fine.output;
}

TEST(QuadropSimProgramTest, AReplayOfTheBoardValuePlaysBackToItsScoreAndATamperedOneDoesNot) {
    TempFolder dir;
    const std::string file = dir.file("replay.json");
    // The settings are repeated for each check because the values in force while replaying have to
    // be those of the recording. Continues, offers and items are switched on so that the replay
    // can hold more than plain taps.
    const std::string tuning =
        " --continue 1 --offers always --items auto --set _itemRefreshScore=0 --set _itemBreakLockScore=0"
        " --set _itemMakeBigBlockScore=0 --set _specialChanceRate=1";
    const ProgramResult made =
        RunSim("--games 1 --player greedy --seed 30" + tuning + " --replay '" + file + "'");
    ASSERT_EQ(made.status, 0) << made.output;
    const nlohmann::json replay = nlohmann::json::parse(Slurp(file));
    EXPECT_EQ(replay["format"], "quadrop-replay");
    EXPECT_GT(replay["score"].get<int>(), 0);
    // The exit status carries the verdict: "NOT the same" also contains "the same", so the text
    // search below would match either outcome.
    const ProgramResult checked = RunSim("--check-replay '" + file + "'" + tuning);
    EXPECT_EQ(checked.status, 0) << checked.output;
    EXPECT_NE(checked.output.find("the same"), std::string::npos) << checked.output;
    // Other tuning values, or a score that was not played, are found out.
    const ProgramResult otherTuning =
        RunSim("--check-replay '" + file + "'" + tuning + " --set _playCount=30");
    // Status 1 is a replay that was read but does not hold, as opposed to 2 for a refused command
    // line.
    EXPECT_EQ(otherTuning.status, 1) << otherTuning.output;
    nlohmann::json tampered = replay;
    // The recorded steps stay as they were and just the claimed score rises by 100, so the check
    // has to play the game again to notice.
    tampered["score"] = replay["score"].get<int>() + 100;
    { std::ofstream(file, std::ios::trunc) << tampered.dump(); }
    const ProgramResult lied = RunSim("--check-replay '" + file + "'" + tuning);
    EXPECT_EQ(lied.status, 1) << lied.output;
    EXPECT_NE(lied.output.find("NOT the same"), std::string::npos) << lied.output;
}

TEST(QuadropSimProgramTest, AGameReplayedThroughTheScenarioDriverEndsWithTheSameScore) {
    TempFolder dir;
    // Each player brings its own seed, and the script, dump and data folder are named after the
    // player, so the two rounds share no files.
    for (const auto& [player, seed] : {std::pair<const char*, int>{"greedy", 21}, {"cautious", 22}}) {
        const std::string script = dir.file(std::string(player) + ".txt");
        // --taps writes the simulated game as a script for the game program's scenario driver.
        const ProgramResult sim = RunSim(std::string("--games 1 --player ") + player + " --seed " +
                                         std::to_string(seed) + " --taps '" + script + "'");
        ASSERT_EQ(sim.status, 0) << sim.output;
        // The script's first line carries the simulator's score and tap count.
        std::string text = Slurp(script);
        const size_t at = text.find("score ");
        ASSERT_NE(at, std::string::npos) << text.substr(0, 200);
        // The number starts right after the 6 characters of "score ", and stoi stops at the first
        // character that is not a digit: "score 1230 x" gives 1230.
        const int simScore = std::stoi(text.substr(at + 6));
        EXPECT_GT(simScore, 0);
        const std::string dump = dir.file(std::string(player) + ".json");
        { std::ofstream(script, std::ios::app) << "dump " << dump << "\n"; }
        // The dump command was added at the end of the script, so the state is written after the
        // last tap. Its stream is closed by then, which puts the line on disk before the program
        // reads it. The seed must be the simulator's, or the taps would meet another board.
        const ProgramResult game = RunProgram("--headless --seed " + std::to_string(seed) + " --data-dir '" +
                                              dir.file(player) + "' --script '" + script + "'");
        ASSERT_EQ(game.status, 0) << game.output.substr(0, 2000);
        const nlohmann::json end = ReadJsonFile(dump);
        // Reading members of something that is not an object would throw, so a missing or broken
        // dump ends the test here.
        ASSERT_TRUE(end.is_object());
        // The engine's own score against the one in the script. The next check adds that no plays
        // are left, so the two games also ended at the same point and did not merely pass through
        // an equal score.
        EXPECT_EQ(end["game"]["_score"].get<int>(), simScore) << player;
        EXPECT_EQ(end["game"]["_playCount"].get<int>(), 0) << player << ": the game ran out of plays too";
    }
}

}  // namespace
