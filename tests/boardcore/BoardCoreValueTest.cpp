// The board as a value: copies, determinism, its JSON form with its checks,
// and replays.
#include <gtest/gtest.h>

#include "CoreLayout.h"
#include "board/core/BoardCore.h"
#include "board/core/GreedyReplay.h"
#include "board/core/Replay.h"

namespace {

// Equal steps show that the same choices were made, and equal boards show that they led to the
// same value. The positive score rules out two games that match because nothing happened in them.
TEST(BoardCoreValue, TheSameSeedAndStepsGiveTheSameGameAndACopyGoesItsOwnWay) {
    BoardCore a, b;
    const Replay ra = GreedyReplay(CoreTuning{}, 42, 5000, &a);
    const Replay rb = GreedyReplay(CoreTuning{}, 42, 5000, &b);
    EXPECT_EQ(ra.steps, rb.steps);
    EXPECT_TRUE(a == b);
    EXPECT_GT(a.counters().score, 0);

    BoardCore start(CoreTuning{}, 43);
    const BoardCore kept = start;
    // Three values from one start: kept is never touched, copy is tapped, and start is compared
    // with kept. Shared storage between copies would show as a change in start.
    BoardCore copy = start;
    std::vector<int> legal;
    copy.LegalTaps(legal);
    ASSERT_FALSE(legal.empty());
    copy.Tap(legal.front());
    EXPECT_TRUE(start == kept) << "tapping a copy leaves the original as it was";
    EXPECT_FALSE(copy == kept);
    // Other seeds deal other boards.
    EXPECT_FALSE(BoardCore(CoreTuning{}, 44) == BoardCore(CoreTuning{}, 45));
}

// One board has been through a long greedy game and the other is stopped after at most 20 taps, so
// the JSON form is tested on both late and early states.
TEST(BoardCoreValue, JsonGivesTheSameValueBackAndItsGameGoesOnTheSame) {
    BoardCore board;
    GreedyReplay(CoreTuning{}, 9, 5000, &board);
    BoardCore mid(CoreTuning{}, 10);
    std::vector<int> legal;
    for (int i = 0; i < 20 && !mid.playsOut(); ++i) {
        mid.LegalTaps(legal);
        // The middle legal cell, not the best one, gives this board a different course from the
        // greedy game's.
        mid.Tap(legal[legal.size() / 2]);
    }
    for (const BoardCore* v : {&board, &mid}) {
        BoardCore back;
        std::string error;
        // Goes through text and back, not just through the JSON object, so each number must also
        // survive being written and parsed.
        ASSERT_TRUE(BoardCore::FromJson(nlohmann::json::parse(v->ToJson().dump()), back, error)) << error;
        EXPECT_TRUE(back == *v);
    }
    // Both go on alike.
    BoardCore back;
    std::string error;
    ASSERT_TRUE(BoardCore::FromJson(mid.ToJson(), back, error));
    mid.LegalTaps(legal);
    if (!legal.empty()) {
        // The same tap on both boards must also bring the same refill. This fails if the
        // generator's queue or the random state was not restored, even when the visible cells
        // agree.
        mid.Tap(legal.front());
        back.Tap(legal.front());
        EXPECT_TRUE(back == mid);
    }
}

TEST(BoardCoreValue, ADocumentThatIsNotAWholeSoundBoardIsRefused) {
    const nlohmann::json good = BoardCore(CoreTuning{}, 3).ToJson();
    // Each case spoils one thing in a document that is otherwise good, so a refusal can come from
    // that change alone. The lambdas capture nothing, which lets them convert to plain function
    // pointers.
    struct Case {
        const char* name;
        void (*spoil)(nlohmann::json&);
    } cases[] = {
        {"version", [](nlohmann::json& d) { d["version"] = 99; }},
        {"cells missing", [](nlohmann::json& d) { d["cells"].erase(0); }},
        {"colour", [](nlohmann::json& d) { d["cells"][0][1] = 4; }},
        {"covered without anchor", [](nlohmann::json& d) { d["cells"][0][4] = 2; }},
        {"half a big block",
         [](nlohmann::json& d) {
             d["cells"][0] = {1, 1, -1, 0, 1, 0};  // an anchor whose square is not there
         }},
        {"queue short", [](nlohmann::json& d) { d["generator"]["queue"].erase(0); }},
        {"queue outside its pool",
         [](nlohmann::json& d) {
             d["generator"]["queue"][0] = {1, 4000};
         }},
        {"pools", [](nlohmann::json& d) { d["generator"]["pools"].erase(7); }},
        {"negative plays", [](nlohmann::json& d) { d["counters"]["plays"] = -1; }},
        {"huge plays", [](nlohmann::json& d) { d["counters"]["plays"] = 2000000000; }},
        {"score a string", [](nlohmann::json& d) { d["counters"]["score"] = "lots"; }},
        {"continues past the limit", [](nlohmann::json& d) { d["counters"]["continuesUsed"] = 4; }},
        {"zero random",
         [](nlohmann::json& d) {
             d["random"] = {0, 0, 0, 0};
         }},
        {"not an object", [](nlohmann::json& d) { d = nlohmann::json::array(); }},
        {"entry order short", [](nlohmann::json& d) { d["entered"].erase(0); }},
        {"entry order without its count", [](nlohmann::json& d) { d.erase("enteredCount"); }},
        {"a block that came in after the count", [](nlohmann::json& d) { d["entered"][5] = 1000; }},
        {"a block that never came in", [](nlohmann::json& d) { d["entered"][5] = 0; }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the changes from adding up.
        nlohmann::json d = good;
        c.spoil(d);
        BoardCore out;
        // Kept to show that reading is all or nothing: a fault found late, such as in the entry
        // order, must not leave the cells already replaced.
        const BoardCore before = out;
        std::string error;
        EXPECT_FALSE(BoardCore::FromJson(d, out, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_TRUE(out == before) << c.name << ": nothing is taken from a refused document";
    }
    // A document written before the entry order was kept is read with the order a first fill deals.
    nlohmann::json older = good;
    // Both fields go together. Leaving out just one of them is among the refused cases above.
    older.erase("entered");
    older.erase("enteredCount");
    BoardCore out;
    std::string error;
    EXPECT_TRUE(BoardCore::FromJson(older, out, error)) << error;
    EXPECT_TRUE(out.Check(error)) << error;
}

// The replay holds a seed, a hash of the tuning and the steps, not the board, so playing it back
// deals and taps the whole game again. Score and board must then both match the game it was taken
// from.
TEST(BoardCoreValue, AReplayPlaysBackToTheSameScoreAndRefusesOtherTuning) {
    BoardCore board;
    const Replay replay = GreedyReplay(CoreTuning{}, 77, 5000, &board);
    ASSERT_GT(replay.steps.size(), 10u);
    Replay back;
    std::string error;
    ASSERT_TRUE(Replay::FromJson(nlohmann::json::parse(replay.ToJson().dump()), back, error)) << error;
    EXPECT_EQ(back.steps, replay.steps);
    EXPECT_EQ(back.tuning, CoreTuning{}.Hash());
    BoardCore played;
    ASSERT_TRUE(back.Play(CoreTuning{}, played, error)) << error;
    EXPECT_EQ(played.counters().score, replay.score);
    EXPECT_TRUE(played == board);

    CoreTuning other;
    // One changed tuning value gives another hash, so the replay is refused even though its steps
    // have not changed.
    other.playCount = 40;
    EXPECT_FALSE(back.Play(other, played, error));
    // A step the board refuses ends the replay with a reason.
    Replay bad = back;
    // A new game still has plays left, so a continue is refused as the very first step. The reason
    // counts steps from 1, not from 0.
    bad.steps.insert(bad.steps.begin(), {Replay::Action::Continue, 0});
    EXPECT_FALSE(bad.Play(CoreTuning{}, played, error));
    EXPECT_NE(error.find("step 1"), std::string::npos) << error;
    // Three documents to refuse: one with no fields, one naming cell 64 when the last of the 8 x 8
    // cells is 63, and one with a negative seed.
    for (const char* text :
         {"{}", R"({"format":"quadrop-replay","version":1,"seed":1,"tuning":"0000000000000000",
                              "score":0,"actions":[[0,64]]})",
          R"({"format":"quadrop-replay","version":1,"seed":-1,"tuning":"0000000000000000",
                              "score":0,"actions":[]})"}) {
        Replay r;
        EXPECT_FALSE(Replay::FromJson(nlohmann::json::parse(text), r, error)) << text;
    }
}

}  // namespace
