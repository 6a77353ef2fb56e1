/*
 * Supplies the default generator levels and derives the level and score multiplier for a count of
 * taps. It also writes a tuning out as text and hashes that text. Replay::Play compares this hash
 * with the recorded one before it builds a board.
 */
#include "board/core/CoreTuning.h"

#include <cstdio>

std::array<CoreTuning::Level, CoreTuning::kLevels> CoreTuning::DefaultLevels() {
    std::array<Level, kLevels> l{};
    l[0] = {5, 0.5f, 0.5f, 0.0f, 0.2f, 0.1f, 0.0f, 50};
    l[1] = {6, 0.4f, 0.4f, 0.2f, 0.2f, 0.1f, 0.0f, 50};
    l[2] = {8, 0.34f, 0.33f, 0.33f, 0.1f, 0.1f, 0.0f, 50};
    l[3] = {10, 0.34f, 0.33f, 0.33f, 0.1f, 0.1f, 0.1f, 50};
    l[4] = {20, 0.34f, 0.33f, 0.33f, 0.1f, 0.1f, 0.15f, 50};
    l[5] = {30, 0.34f, 0.33f, 0.33f, 0.1f, 0.1f, 0.15f, 50};
    l[6] = {50, 0.34f, 0.33f, 0.33f, 0.1f, 0.1f, 0.15f, 50};
    l[7] = {100, 0.34f, 0.33f, 0.33f, 0.1f, 0.1f, 0.15f, 600};
    return l;
}

int CoreTuning::LevelOf(int countedTaps) const {
    // Takes the first level whose limit is not passed, so the limits must ascend. With the
    // defaults 5 taps give level 1, 6 give level 2 and 51 give level 8.
    for (int level = 1; level < kLevels; ++level)
        if (countedTaps <= levels[level - 1].score) return level;
    return kLevels;
}

float CoreTuning::Multiplier(int countedTaps) const {
    // Only whole steps count: with the defaults 25 taps make 2 steps, so 1.0 + 0.4 * 2 = 1.8. A
    // step of 0 or less adds nothing instead of dividing by zero.
    const int steps = scorePlayCountMultipleStep > 0 ? countedTaps / scorePlayCountMultipleStep : 0;
    return scorePlayCountMultiple + scorePlayCountMultipleStepValue * static_cast<float>(steps);
}

std::string CoreTuning::CanonicalText() const {
    std::string out;
    char buffer[64];
    auto add = [&](const char* key, double v) {
        std::snprintf(buffer, sizeof buffer, "%s=%.9g;", key, v);
        out += buffer;
    };
    // Keys and their order enter the hash, so renaming or moving one makes Replay::Play refuse
    // earlier recordings.
    add("playCount", playCount);
    add("continuePlayCount", continuePlayCount);
    add("continueCount", continueCount);
    add("scoreBigStar", scoreBigStar);
    add("scoreBigBlock", scoreBigBlock);
    add("scoreLinkBlock", scoreLinkBlock);
    add("scorePlayCountMultiple", scorePlayCountMultiple);
    add("scorePlayCountMultipleStep", scorePlayCountMultipleStep);
    add("scorePlayCountMultipleStepValue", scorePlayCountMultipleStepValue);
    add("specialChancePlayCount", specialChancePlayCount);
    add("itemHeartPlusPlayCount", itemHeartPlusPlayCount);
    add("itemMakeBigBlockCount", itemMakeBigBlockCount);
    add("itemMakeBigBlockCheckLimit", itemMakeBigBlockCheckLimit);
    for (const Level& l : levels) {
        add("score", l.score);
        add("x", l.rateColorX);
        add("y", l.rateColorY);
        add("z", l.rateColorZ);
        add("star", l.rateStar);
        add("heart", l.rateHeart);
        add("ice", l.rateIce);
        add("pool", l.poolSize);
    }
    return out;
}

std::string CoreTuning::Hash() const {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : CanonicalText()) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    char buffer[17];
    // Zero padding keeps the 16 digits that Replay::FromJson demands.
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(h));
    return buffer;
}
