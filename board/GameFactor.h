// Every tuning value of the game with its default: plays, continues, scoring,
// the tap multiplier, chance offers, items, the eight generator levels, effect
// grades, vibration, board shaking and start-up delays. The game scene's
// "GameFactor" object may set other values through its fields; the remote
// settings reach it through the game's GameFactorRemote beside it.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "board/core/CoreTuning.h"
#include "engine/Component.h"

class GameFactor : public Component {
    QD_COMPONENT(GameFactor)
  public:
    // The haptic kind of a vibration, numbered as the device's haptics number
    // them (6 = heavy impact): the game hands the number on as it stands.
    enum class Vibration : int {
        Selection = 0,
        Success = 1,
        Warning = 2,
        Failure = 3,
        LightImpact = 4,
        MediumImpact = 5,
        HeavyImpact = 6,
        RigidImpact = 7,
        SoftImpact = 8,
        None = 9,
    };

    // The six values of one generator level.
    struct LevelFactor {
        // This is a copy of a level's values; changing it has no effect on the game until it is
        // handed to SetLevelFactor.
        int _score = 0;
        glm::vec3 _rateColor{0.0f};
        float _rateStar = 0.0f;
        float _ratePlayCount = 0.0f;
        float _rateIce = 0.0f;
        int _blockCollectorCount = 0;
    };

    // Sizes the table of member pointers and bounds the level checks and the serializer's loop.
    static constexpr int _maxLevel = 8;

    void Serialize(FieldArchive& ar) override;

    // Level 1 ... 8; false outside.
    bool GetLevelFactor(int level, LevelFactor& out) const;
    // The tuning values the board value plays by.
    CoreTuning CoreTuningOf() const;
    void SetLevelFactor(int level, const LevelFactor& value);

    // InGameData::InitData copies this count, the two continue values and the play counts of the
    // special chance and heart item when a game starts. Changing them later does not alter the
    // counters of a running game.
    int _playCount = 50;
    int _continuePlayCount = 10;
    int _continueCount = 3;
    int _interstitialCount = 3;
    int _interstitialTryCount = 2;
    int _interstitialResumeCount = 3;
    int _interstitialResumeTryCount = 2;
    int _scoreBigStar = 100;
    int _scoreBigBlock = 10;
    int _scoreLinkBlock = 1;
    float _scorePlayCountMultiple = 1.0f;
    int _scorePlayCountMultipleStep = 10;
    float _scorePlayCountMultipleStepValue = 0.4f;
    int _specialChanceCount = 3;
    float _specialChanceRate = 0.25f;
    int _specialChancePlayCount = 3;
    int _adItemChanceCount = 5;
    int _adItemChanceMaxCount = 2;
    int _adItemChanceGiftCount = 1;
    int _itemHeartPlusScore = 5000;
    int _itemHeartPlusLimit = 3;
    int _itemHeartPlusPlayCount = 3;
    int _itemBreakLockScore = 10000;
    int _itemBreakLockLimit = 3;
    int _itemMakeBigBlockScore = 15000;
    int _itemMakeBigBlockLimit = 3;
    int _itemMakeBigBlockCount = 2;
    int _itemMakeBigBlockCheckLimit = 100;
    int _itemRefreshScore = 25000;
    int _itemRefreshLimit = 3;

    int _level1Score = 5;
    // The three components add up to 1 in the defaults of all levels: 0.5 + 0.5 + 0 here, 0.4 +
    // 0.4 + 0.2 in level 2, and 0.34 + 0.33 + 0.33 from level 3 on.
    glm::vec3 _level1RateColor{0.5f, 0.5f, 0.0f};
    float _level1RateStar = 0.2f;
    float _level1RatePlayCount = 0.1f;
    float _level1RateIce = 0.0f;
    int _level1BlockCollectorCount = 50;

    int _level2Score = 6;
    glm::vec3 _level2RateColor{0.4f, 0.4f, 0.2f};
    float _level2RateStar = 0.2f;
    float _level2RatePlayCount = 0.1f;
    float _level2RateIce = 0.0f;
    int _level2BlockCollectorCount = 50;

    int _level3Score = 8;
    glm::vec3 _level3RateColor{0.34f, 0.33f, 0.33f};
    float _level3RateStar = 0.1f;
    float _level3RatePlayCount = 0.1f;
    float _level3RateIce = 0.0f;
    int _level3BlockCollectorCount = 50;

    int _level4Score = 10;
    glm::vec3 _level4RateColor{0.34f, 0.33f, 0.33f};
    float _level4RateStar = 0.1f;
    float _level4RatePlayCount = 0.1f;
    // The ice rate is zero up to level 3, starts here at 0.1 and stays at 0.15 from level 5.
    float _level4RateIce = 0.1f;
    int _level4BlockCollectorCount = 50;

    int _level5Score = 20;
    glm::vec3 _level5RateColor{0.34f, 0.33f, 0.33f};
    float _level5RateStar = 0.1f;
    float _level5RatePlayCount = 0.1f;
    float _level5RateIce = 0.15f;
    int _level5BlockCollectorCount = 50;

    int _level6Score = 30;
    glm::vec3 _level6RateColor{0.34f, 0.33f, 0.33f};
    float _level6RateStar = 0.1f;
    float _level6RatePlayCount = 0.1f;
    float _level6RateIce = 0.15f;
    int _level6BlockCollectorCount = 50;

    int _level7Score = 50;
    glm::vec3 _level7RateColor{0.34f, 0.33f, 0.33f};
    float _level7RateStar = 0.1f;
    float _level7RatePlayCount = 0.1f;
    float _level7RateIce = 0.15f;
    int _level7BlockCollectorCount = 50;

    int _level8Score = 100;
    glm::vec3 _level8RateColor{0.34f, 0.33f, 0.33f};
    float _level8RateStar = 0.1f;
    float _level8RatePlayCount = 0.1f;
    float _level8RateIce = 0.15f;
    // Twelve times the 50 used by the other levels.
    int _level8BlockCollectorCount = 600;

    int _scoreNormal = 20;
    int _scoreGood = 40;
    Vibration _vibrationNormal = Vibration::HeavyImpact;
    Vibration _vibrationBigStar = Vibration::HeavyImpact;
    float _boardShakingTime = 0.5f;
    float _boardShakingAmount = 10.0f;
    float _firstEndDropDelayTime = 1.0f;
    float _initBoardDelayTime = 1.0f;
    // Stays at its scene or default value until a remote answer sets it together with _isEvent1.
    std::string assignmentId;
    bool _isEvent1 = false;
};
