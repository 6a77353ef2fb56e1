// The tuning values the rules of one game read: plays, continues, scoring,
// the tap multiplier, the item effects and the eight generator levels. Plain
// data with the same defaults as the game scene's tuning component, so the
// rules run with no scene at all.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct CoreTuning {
    struct Level {
        int score = 0;  // the level lasts up to this many counted taps
        float rateColorX = 0.34f, rateColorY = 0.33f, rateColorZ = 0.33f;
        float rateStar = 0.1f;
        float rateHeart = 0.1f;
        float rateIce = 0.15f;
        int poolSize = 50;
        bool operator==(const Level&) const = default;
    };
    static constexpr int kLevels = 8;
    // A pool smaller than this is raised to it.
    static constexpr int kMinPoolSize = 20;

    int playCount = 50;
    int continuePlayCount = 10;
    int continueCount = 3;
    int scoreBigStar = 100;
    int scoreBigBlock = 10;
    int scoreLinkBlock = 1;
    float scorePlayCountMultiple = 1.0f;
    int scorePlayCountMultipleStep = 10;
    float scorePlayCountMultipleStepValue = 0.4f;
    int specialChancePlayCount = 3;
    int itemHeartPlusPlayCount = 3;
    int itemMakeBigBlockCount = 2;
    int itemMakeBigBlockCheckLimit = 100;
    std::array<Level, kLevels> levels = DefaultLevels();

    static std::array<Level, kLevels> DefaultLevels();
    // Level 1 ... 8 of a number of counted taps.
    int LevelOf(int countedTaps) const;
    // The multiplier of a tap made after `countedTaps` counted taps.
    float Multiplier(int countedTaps) const;
    // Every value in a fixed order as text, and its 64-bit FNV-1a hash in
    // 16 hex digits: a replay names the tuning it was played with.
    std::string CanonicalText() const;
    std::string Hash() const;

    bool operator==(const CoreTuning&) const = default;
};
