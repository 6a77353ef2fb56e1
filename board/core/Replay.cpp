/*
 * Converts a recorded game to and from JSON and plays it again on a fresh board. FromJson checks
 * each field before using it, and Play then feeds the steps in order through Apply, stopping at
 * the first one the board refuses. Both fill their output only on success, so a failed call leaves
 * the caller's value as it was. Play does not compare scores: the caller holds the recorded
 * `score` against the board it gets back.
 */
#include "board/core/Replay.h"

#include "board/core/BoardCore.h"

namespace {
// Decides the shape of an action for both directions, so ToJson and FromJson agree on which kinds
// carry a second number.
bool HasArgument(Replay::Action a) {
    return a != Replay::Action::Continue;
}
}  // namespace

nlohmann::json Replay::ToJson() const {
    nlohmann::json actions = nlohmann::json::array();
    for (const Step& s : steps) {
        if (!HasArgument(s.action))
            actions.push_back({static_cast<int>(s.action)});
        else
            actions.push_back({static_cast<int>(s.action), s.argument});
    }
    return {{"format", "quadrop-replay"}, {"version", kVersion}, {"seed", seed},
            {"tuning", tuning},           {"score", score},      {"actions", std::move(actions)}};
}

bool Replay::FromJson(const nlohmann::json& d, Replay& out, std::string& error) {
    auto fail = [&error](const char* why) {
        error = why;
        return false;
    };
    if (!d.is_object() || d.value("format", std::string()) != "quadrop-replay") return fail("not a replay");
    // The contains() test has to come first here and below, because operator[] on a const JSON
    // object requires the key to exist.
    if (!d.contains("version") || !d["version"].is_number_integer() || d["version"].get<long>() != kVersion)
        return fail("not a replay of version 1");
    // Everything is gathered in a local replay and moved to `out` at the very end, so an error
    // halfway through the actions leaves no partial result.
    Replay r;
    if (!d.contains("seed") || !d["seed"].is_number_unsigned() ||
        d["seed"].get<unsigned long>() > 0xFFFFFFFFul)
        return fail("no seed");
    r.seed = static_cast<uint32_t>(d["seed"].get<unsigned long>());
    if (!d.contains("tuning") || !d["tuning"].is_string() || d["tuning"].get<std::string>().size() != 16)
        return fail("no tuning hash");
    r.tuning = d["tuning"].get<std::string>();
    if (!d.contains("score") || !d["score"].is_number_integer() || d["score"].get<long>() < 0 ||
        d["score"].get<long>() > 0x7FFFFFFFl)
        return fail("no score");
    r.score = static_cast<int>(d["score"].get<long>());
    // The step cap is tested before the reserve below, which bounds the memory a long list can
    // claim.
    if (!d.contains("actions") || !d["actions"].is_array() || d["actions"].size() > kMaxSteps)
        return fail("no list of actions");
    r.steps.reserve(d["actions"].size());
    for (const nlohmann::json& a : d["actions"]) {
        if (!a.is_array() || a.empty() || a.size() > 2 || !a[0].is_number_integer())
            return fail("a bad action");
        const long kind = a[0].get<long>();
        Step s;
        if (kind < 0 || kind > 3) return fail("an unknown action");
        s.action = static_cast<Action>(kind);
        const bool needsArgument = HasArgument(s.action);
        // Both directions fail: [0] is a tap without its cell, and [2, 0] is a continue with a
        // number it does not take.
        if (needsArgument != (a.size() == 2)) return fail("an action with a wrong argument count");
        if (needsArgument) {
            if (!a[1].is_number_integer()) return fail("an action argument is not a number");
            const long arg = a[1].get<long>();
            // The highest argument depends on the kind: the last cell for a tap, 3 for the four
            // items, 1000 for extra plays. So [1, 3] passes and [1, 4] is refused.
            const long hi = s.action == Action::Tap    ? BoardCore::kCells - 1
                            : s.action == Action::Item ? 3
                                                       : 1000;
            if (arg < 0 || arg > hi) return fail("an action argument out of range");
            s.argument = static_cast<int>(arg);
        }
        r.steps.push_back(s);
    }
    out = std::move(r);
    return true;
}

bool Replay::Apply(BoardCore& board, const Step& step, BoardResult& result) {
    switch (step.action) {
        case Action::Tap:
            board.Tap(step.argument, result);
            break;
        case Action::Item:
            // The cast does no check of its own; for parsed replays FromJson has already kept the
            // argument within 0 to 3.
            board.UseItem(static_cast<BoardCore::Item>(step.argument), result);
            break;
        case Action::Continue:
            board.Continue(result);
            break;
        case Action::Plays:
            board.GrantPlays(step.argument, result);
            break;
    }
    return result.accepted;
}

bool Replay::Play(const CoreTuning& tuning, BoardCore& out, std::string& error) const {
    // Other tuning values could change the course of the game, so the hash is compared before any
    // step runs. `this->` is needed because the parameter hides the member.
    if (tuning.Hash() != this->tuning) {
        error = "the replay was played with other tuning values";
        return false;
    }
    BoardCore board(tuning, seed);
    BoardResult result;
    result.recordEvents = false;  // only the final value is read
    for (size_t i = 0; i < steps.size(); ++i)
        if (!Apply(board, steps[i], result)) {
            // Steps are numbered from 1 in the message: a refusal at index 0 reads "step 1".
            error = "step " + std::to_string(i + 1) + " is refused by the board";
            return false;
        }
    out = std::move(board);
    return true;
}
