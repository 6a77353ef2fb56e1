// Judges a leaderboard submission after its sender is authenticated and
// before its score is stored: the place where a replay of the game is
// checked. The verdict gives the score to store (a verifier that replays
// the game stores the score it computed) or the result state of a refusal.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

class SubmissionVerifier {
  public:
    struct Verdict {
        bool accepted = false;
        int64_t score = 0;
        int state = 0;          // the answer's _result when refused
        std::string reason;     // for the log
        bool replayed = false;  // the score is the one of a replayed game of `seed`
        uint32_t seed = 0;
    };
    virtual ~SubmissionVerifier() = default;
    // `record` is the whole decrypted request record; called from any server thread.
    virtual Verdict Verify(const nlohmann::json& record, int64_t claimedScore) const = 0;
};

// Takes the claimed score as it stands (no replay is checked).
class PassThroughVerifier : public SubmissionVerifier {
  public:
    Verdict Verify(const nlohmann::json&, int64_t claimedScore) const override {
        Verdict v;
        v.accepted = true;
        v.score = claimedScore;
        return v;
    }
};
