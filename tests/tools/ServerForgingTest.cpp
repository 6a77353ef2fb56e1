// What an outsider could do to the leaderboard, tried against the server:
// scores for ids it does not own, reading another player's rank, replaying
// or back-dating a signed submission, and making players without end.
#include <functional>
#include <string>
#include <vector>

#include "ServerFixture.h"

namespace {

using namespace server_test;

// An honest 1200 goes in first, so every refused record below has a best score and a rank it could
// spoil or leak. Each case goes through the same call, and a last signed submission by the victim
// reads the best score back.
TEST_F(ServerTest, SubmissionsWithoutThePlayersSecretAreRefusedAndLeaveItsBestAlone) {
    Start();
    const Player victim = Register();
    const Player mallory = Register();
    // The made-up id in the first case is also 32 characters long, so its refusal can't be put
    // down to its length.
    ASSERT_EQ(victim.id.size(), 32u);
    ASSERT_EQ(victim.secret.size(), 64u);
    auto honest = Call("LeaderboardSubmit", Signed(victim, 1200));
    ASSERT_TRUE(honest);
    EXPECT_EQ((*honest)["_result"], 1);
    EXPECT_EQ((*honest)["_rank"], 1);

    // The same unsigned record gets state 0 with this largest 64-bit value but 15 with 999999999,
    // so the size of the score alone changes which refusal comes back.
    const int64_t kMax = INT64_MAX;
    struct Case {
        const char* what;
        // A function rather than a finished record: signing and reading the clock happen when the
        // case is sent, not while the table is built. The lambdas capture by reference, so the
        // players and kMax must outlive the table.
        std::function<nlohmann::json()> record;
        int state;
    };
    const std::vector<Case> cases = {
        {"a score for an id the server never made",
         [&] {
             return nlohmann::json{{"_playerId", std::string(32, 'a')}, {"_score", 1000}};
         },
         15},
        {"2^63-1 unsigned for a real id",
         [&] {
             return nlohmann::json{{"_playerId", victim.id}, {"_score", kMax}};
         },
         0},
        {"999,999,999 for another's id, unsigned",
         [&] {
             return nlohmann::json{{"_playerId", victim.id}, {"_score", 999999999}};
         },
         15},
        {"999,999,999 for another's id, signed with one's own secret",
         [&] {
             // The secret is a real one from the server, but it belongs to another id. The server
             // must check the signature against the secret of the id named in the record.
             return Signed({victim.id, mallory.secret}, 999999999);
         },
         15},
        {"0 for another's id to read its rank",
         [&] {
             return nlohmann::json{{"_playerId", victim.id}, {"_score", 0}};
         },
         15},
        {"a signed record whose score was raised afterwards",
         [&] {
             nlohmann::json r = Signed(victim, 10);
             // The signature still covers a score of 10, so changing the field after signing makes
             // the two disagree.
             r["_score"] = 999999999;
             return r;
         },
         15},
        {"a signed record an hour old",
         [&] { return Signed(victim, 5000, RecordSignature::NowSeconds() - 3600); }, 23},
        {"a signed record from an hour ahead",
         [&] { return Signed(victim, 5000, RecordSignature::NowSeconds() + 3600); }, 23},
    };
    for (const Case& c : cases) {
        auto ack = Call("LeaderboardSubmit", c.record());
        ASSERT_TRUE(ack) << c.what;
        EXPECT_EQ((*ack)["_result"], c.state) << c.what;
        EXPECT_FALSE(ack->contains("_rank")) << c.what;
        EXPECT_FALSE(ack->contains("_bestScore")) << c.what << ": nothing of the board is told";
    }
    // The victim's best is still its own.
    auto after = Call("LeaderboardSubmit", Signed(victim, 0));
    ASSERT_TRUE(after);
    // A signed 0 can't raise a best of 1200, which makes it a way to read the board. The unsigned
    // 0 in the table got no such answer.
    EXPECT_EQ((*after)["_bestScore"], 1200);
}

TEST_F(ServerTest, ASignedSubmissionIsTakenOnceOnly) {
    Start();
    const Player p = Register();
    // Kept in one variable so both calls send the same nonce and signature. Calling Signed twice
    // would make two different submissions.
    const nlohmann::json record = Signed(p, 300);
    auto first = Call("LeaderboardSubmit", record);
    auto again = Call("LeaderboardSubmit", record);
    ASSERT_TRUE(first && again);
    EXPECT_EQ((*first)["_result"], 1);
    EXPECT_EQ((*again)["_result"], 23) << "the same nonce twice";
    // A fresh signature of the same score is a new submission.
    auto fresh = Call("LeaderboardSubmit", Signed(p, 300));
    ASSERT_TRUE(fresh);
    // The score equals the stored best and is still taken, which shows that the refusal above came
    // from the nonce and not from the repeated score.
    EXPECT_EQ((*fresh)["_result"], 1);
}

TEST_F(ServerTest, NewPlayersFromOneAddressAreCappedPerWindow) {
    // Options are handed over when the server starts, so they have to be set before Start.
    options.registrationsPerWindow = 5;
    Start();
    int made = 0, refused = 0;
    for (int i = 0; i < 40; ++i) {
        auto ack = Call("LeaderboardRegister", nlohmann::json::object());
        ASSERT_TRUE(ack);
        // A reply that is neither a new player nor a refusal without an id adds to neither count,
        // so the totals of 5 and 35 out of 40 would then fail.
        if ((*ack)["_result"] == 1)
            ++made;
        else if ((*ack)["_result"] == 23 && !ack->contains("_playerId"))
            ++refused;
    }
    EXPECT_EQ(made, 5);
    EXPECT_EQ(refused, 35);
    // Another address has its own allowance.
    EXPECT_EQ(Register("127.0.0.2").id.size(), 32u);
}

TEST_F(ServerTest, RanksFollowTheBestScoresWithTiesSharingARank) {
    Start();
    std::vector<Player> players;
    for (int i = 0; i < 4; ++i) players.push_back(Register());
    // A rank is one more than the number of higher scores: 900 is first, both 500s are second (1 +
    // 1), and 100 is fourth (1 + 3), so nobody is third.
    const int64_t scores[] = {500, 900, 500, 100};
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Call("LeaderboardSubmit", Signed(players[i], scores[i])));
    // A lower score later keeps the best.
    auto lower = Call("LeaderboardSubmit", Signed(players[1], 10));
    ASSERT_TRUE(lower);
    EXPECT_EQ((*lower)["_bestScore"], 900);
    EXPECT_EQ((*lower)["_rank"], 1);
    EXPECT_EQ((*lower)["_playerCount"], 4);
    // A score of 0 leaves the best of 500 in place and just asks for the rank.
    auto tie = Call("LeaderboardSubmit", Signed(players[2], 0));
    ASSERT_TRUE(tie);
    EXPECT_EQ((*tie)["_rank"], 2);
    auto last = Call("LeaderboardSubmit", Signed(players[3], 0));
    ASSERT_TRUE(last);
    EXPECT_EQ((*last)["_rank"], 4);
}

}  // namespace
