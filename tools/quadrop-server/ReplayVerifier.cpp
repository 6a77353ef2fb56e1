/*
 * Decides a submission in stages, and the first stage that fails returns through Refuse: find the
 * replay, cap its step count, parse it, look up its tuning by hash, play the steps on a fresh
 * BoardCore, then compare scores. The cheap checks come first, so a board is built only for a
 * well-formed replay with a known tuning. The constructor fills the tuning map and Verify only
 * reads it.
 */
#include "ReplayVerifier.h"

#include "board/core/BoardCore.h"
#include "board/core/Replay.h"

namespace {

// Sets only the state and reason; accepted keeps the value a new Verdict starts with.
SubmissionVerifier::Verdict Refuse(int state, std::string reason) {
    SubmissionVerifier::Verdict v;
    v.state = state;
    v.reason = std::move(reason);
    return v;
}

}  // namespace

ReplayVerifier::ReplayVerifier(const std::vector<CoreTuning>& tunings, const Limits& limits)
    : _limits(limits) {
    // emplace keeps the first entry, so a second tuning with the same hash is ignored.
    for (const CoreTuning& t : tunings) _tunings.emplace(t.Hash(), t);
}

SubmissionVerifier::Verdict ReplayVerifier::Verify(const nlohmann::json& record, int64_t claimedScore) const {
    const auto member = record.find(kReplayMember);
    if (member == record.end() || member->is_null()) {
        if (_limits.requireReplay) return Refuse(kStateError, "no replay");
        Verdict v;
        v.accepted = true;
        v.score = claimedScore;
        return v;
    }
    const nlohmann::json& document = *member;
    // The cap comes before the actions are read, so a huge list costs no more than its parse.
    if (!document.is_object()) return Refuse(kStateError, "the replay is not an object");
    const auto actions = document.find("actions");
    if (actions != document.end() && actions->is_array() && actions->size() > _limits.maxSteps)
        return Refuse(kStateError, "the replay has " + std::to_string(actions->size()) + " steps (cap " +
                                       std::to_string(_limits.maxSteps) + ")");
    Replay replay;
    std::string error;
    if (!Replay::FromJson(document, replay, error)) return Refuse(kStateError, "malformed replay: " + error);
    const auto tuning = _tunings.find(replay.tuning);
    if (tuning == _tunings.end()) return Refuse(kStateUnknownTuning, "unknown tuning " + replay.tuning);

    const auto start = std::chrono::steady_clock::now();
    auto overBudget = [&] { return std::chrono::steady_clock::now() - start > _limits.budget; };
    BoardCore board(tuning->second, replay.seed);
    BoardResult result;
    result.recordEvents = false;  // the check reads the final score, not what each step did
    // Counted before the size is compared, so a second grant is refused even when its size is
    // right.
    int grants = 0;
    for (size_t i = 0; i < replay.steps.size(); ++i) {
        const Replay::Step& step = replay.steps[i];
        // The special chance is the one grant of plays from outside the board: once, of its size.
        if (step.action == Replay::Action::Plays &&
            (++grants > 1 || step.argument != tuning->second.specialChancePlayCount))
            return Refuse(kStateNotSync,
                          "step " + std::to_string(i + 1) + " grants plays the game never grants");
        if (!Replay::Apply(board, step, result))
            return Refuse(kStateNotSync, "step " + std::to_string(i + 1) + " is refused by the board");
        // True at i = 63, 127 and so on, so the clock is read once per 64 steps. A replay of 70
        // steps is checked after step 64 and again below the loop, which also covers replays
        // shorter than 64.
        if ((i & 63) == 63 && overBudget()) return Refuse(kStateError, "the replay is over its time budget");
    }
    if (overBudget()) return Refuse(kStateError, "the replay is over its time budget");
    const int64_t score = board.counters().score;
    // The replayed score must equal both the claim and the score written in the replay itself.
    if (score != claimedScore || score != replay.score)
        return Refuse(kStateNotSync,
                      "the replay scores " + std::to_string(score) + ", not " + std::to_string(claimedScore));
    Verdict v;
    v.accepted = true;
    v.score = score;
    v.replayed = true;
    v.seed = replay.seed;
    return v;
}
