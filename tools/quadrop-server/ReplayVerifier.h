// Checks a submission by playing its game again: the record's "_replay" (the
// replay file of the board value: seed, tuning hash, actions, final score)
// is replayed on a new board of that seed with the server's own tuning
// values, and the score that game reaches is the one stored. Refused, with
// the result state the client logs:
//   6  (not in sync)      the replayed score is not the one claimed, a step
//                         the board refuses, or extra plays the game never grants
//   11 (data version)     tuning values whose hash the server does not know
//   0  (error)            no replay where one is required, a malformed one,
//                         more steps than the cap, or more time than the budget
// The work per submission is bounded by the step cap (checked before the
// actions are read) and the time budget (checked while replaying).
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "SubmissionVerifier.h"
#include "board/core/CoreTuning.h"

class ReplayVerifier : public SubmissionVerifier {
  public:
    static constexpr int kStateError = 0;
    static constexpr int kStateNotSync = 6;
    static constexpr int kStateUnknownTuning = 11;
    static constexpr const char* kReplayMember = "_replay";

    struct Limits {
        bool requireReplay = true;  // a record without "_replay" is refused (else taken as claimed)
        size_t maxSteps = 5000;
        std::chrono::microseconds budget{50000};
    };

    ReplayVerifier(const std::vector<CoreTuning>& tunings, const Limits& limits);

    Verdict Verify(const nlohmann::json& record, int64_t claimedScore) const override;
    const Limits& limits() const { return _limits; }

  private:
    std::map<std::string, CoreTuning> _tunings;  // by hash
    Limits _limits;
};
