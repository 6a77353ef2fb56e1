/*
 * Gives access to the tuning values in three ways: by level number, by field name through an
 * archive, and as one plain value for the board. A table of member pointers maps a level number to
 * its six separate members. The level getter, the setter and the serializer all go through that
 * table, so they agree on what belongs to a level. The conversion for the board builds on the
 * getter and returns a copy, so a later change to a field here does not reach a tuning already
 * handed out.
 */
#include "board/GameFactor.h"

#include <string>

#include "engine/FieldArchive.h"
#include "engine/TypeRegistry.h"

namespace {
// Member pointers of the six fields of each level, so a level is reached by number.
struct LevelFields {
    // QD_LEVEL_FIELDS fills these by position, so both must keep the same order. Two members share
    // one int type and three share one float type, so a swap on one side alone would still compile
    // and exchange, say, the star and ice rates.
    int GameFactor::*score;
    glm::vec3 GameFactor::*rateColor;
    float GameFactor::*rateStar;
    float GameFactor::*ratePlayCount;
    float GameFactor::*rateIce;
    int GameFactor::*blockCollectorCount;
};

// Pastes the level digit into the member names: L = 3 yields _level3Score, _level3RateColor and so
// on, so the members must keep that naming pattern.
#define QD_LEVEL_FIELDS(L)                                                                                  \
    LevelFields {                                                                                           \
        &GameFactor::_level##L##Score, &GameFactor::_level##L##RateColor, &GameFactor::_level##L##RateStar, \
            &GameFactor::_level##L##RatePlayCount, &GameFactor::_level##L##RateIce,                         \
            &GameFactor::_level##L##BlockCollectorCount                                                     \
    }

// Slot 0 holds level 1, hence the level - 1 at each use. Raising _maxLevel without adding an entry
// still compiles but leaves null member pointers in the new slot, and these must not be
// dereferenced.
const LevelFields kLevels[GameFactor::_maxLevel] = {
    QD_LEVEL_FIELDS(1), QD_LEVEL_FIELDS(2), QD_LEVEL_FIELDS(3), QD_LEVEL_FIELDS(4),
    QD_LEVEL_FIELDS(5), QD_LEVEL_FIELDS(6), QD_LEVEL_FIELDS(7), QD_LEVEL_FIELDS(8)};
#undef QD_LEVEL_FIELDS
}  // namespace

// When the level is refused, out keeps its old contents, so check the result before reading it.
bool GameFactor::GetLevelFactor(int level, LevelFactor& out) const {
    if (level < 1 || level > _maxLevel) return false;
    const LevelFields& f = kLevels[level - 1];
    // The dot binds tighter than ->*, so the member pointer is fetched from the table first and
    // then applied to this object.
    out._score = this->*f.score;
    out._rateColor = this->*f.rateColor;
    out._rateStar = this->*f.rateStar;
    out._ratePlayCount = this->*f.ratePlayCount;
    out._rateIce = this->*f.rateIce;
    out._blockCollectorCount = this->*f.blockCollectorCount;
    return true;
}

// A level outside 1 to 8 is ignored without a report. The values themselves are stored as given,
// with no range check.
void GameFactor::SetLevelFactor(int level, const LevelFactor& value) {
    if (level < 1 || level > _maxLevel) return;
    const LevelFields& f = kLevels[level - 1];
    this->*f.score = value._score;
    this->*f.rateColor = value._rateColor;
    this->*f.rateStar = value._rateStar;
    this->*f.ratePlayCount = value._ratePlayCount;
    this->*f.rateIce = value._rateIce;
    this->*f.blockCollectorCount = value._blockCollectorCount;
}

// The strings are the keys the values are stored under, so renaming one cuts it off from data
// written with the old name. Calls that pass 0 and a cap state the permitted range; the others
// state none.
void GameFactor::Serialize(FieldArchive& ar) {
    // Scores and play counts far beyond any tuning would overflow the sums of a game.
    constexpr int kMaxScore = 1000000;
    constexpr int kMaxPlays = 10000;
    ar.Field("_playCount", _playCount, 0, kMaxPlays);
    ar.Field("_continuePlayCount", _continuePlayCount, 0, kMaxPlays);
    ar.Field("_continueCount", _continueCount, 0, kMaxPlays);
    ar.Field("_interstitialCount", _interstitialCount);
    ar.Field("_interstitialTryCount", _interstitialTryCount);
    ar.Field("_interstitialResumeCount", _interstitialResumeCount);
    ar.Field("_interstitialResumeTryCount", _interstitialResumeTryCount);
    ar.Field("_scoreBigStar", _scoreBigStar, 0, kMaxScore);
    ar.Field("_scoreBigBlock", _scoreBigBlock, 0, kMaxScore);
    ar.Field("_scoreLinkBlock", _scoreLinkBlock, 0, kMaxScore);
    ar.Field("_scorePlayCountMultiple", _scorePlayCountMultiple);
    ar.Field("_scorePlayCountMultipleStep", _scorePlayCountMultipleStep);
    ar.Field("_scorePlayCountMultipleStepValue", _scorePlayCountMultipleStepValue);
    ar.Field("_specialChanceCount", _specialChanceCount);
    ar.Field("_specialChanceRate", _specialChanceRate);
    ar.Field("_specialChancePlayCount", _specialChancePlayCount, 0, kMaxPlays);
    ar.Field("_adItemChanceCount", _adItemChanceCount);
    ar.Field("_adItemChanceMaxCount", _adItemChanceMaxCount);
    ar.Field("_adItemChanceGiftCount", _adItemChanceGiftCount);
    ar.Field("_itemHeartPlusScore", _itemHeartPlusScore);
    ar.Field("_itemHeartPlusLimit", _itemHeartPlusLimit);
    ar.Field("_itemHeartPlusPlayCount", _itemHeartPlusPlayCount, 0, kMaxPlays);
    ar.Field("_itemBreakLockScore", _itemBreakLockScore);
    ar.Field("_itemBreakLockLimit", _itemBreakLockLimit);
    ar.Field("_itemMakeBigBlockScore", _itemMakeBigBlockScore);
    ar.Field("_itemMakeBigBlockLimit", _itemMakeBigBlockLimit);
    ar.Field("_itemMakeBigBlockCount", _itemMakeBigBlockCount);
    ar.Field("_itemMakeBigBlockCheckLimit", _itemMakeBigBlockCheckLimit);
    ar.Field("_itemRefreshScore", _itemRefreshScore);
    ar.Field("_itemRefreshLimit", _itemRefreshLimit);
    for (int l = 1; l <= _maxLevel; ++l) {
        const LevelFields& f = kLevels[l - 1];
        // The keys come out equal to the member names, for example _level3RateIce for l = 3.
        const std::string p = "_level" + std::to_string(l);
        ar.Field((p + "Score").c_str(), this->*f.score);
        ar.Field((p + "RateColor").c_str(), this->*f.rateColor);
        ar.Field((p + "RateStar").c_str(), this->*f.rateStar);
        ar.Field((p + "RatePlayCount").c_str(), this->*f.ratePlayCount);
        ar.Field((p + "RateIce").c_str(), this->*f.rateIce);
        ar.Field((p + "BlockCollectorCount").c_str(), this->*f.blockCollectorCount);
    }
    ar.Field("_scoreNormal", _scoreNormal);
    ar.Field("_scoreGood", _scoreGood);
    ar.Enum("_vibrationNormal", _vibrationNormal);
    ar.Enum("_vibrationBigStar", _vibrationBigStar);
    ar.Field("_boardShakingTime", _boardShakingTime);
    ar.Field("_boardShakingAmount", _boardShakingAmount);
    ar.Field("_firstEndDropDelayTime", _firstEndDropDelayTime);
    ar.Field("_initBoardDelayTime", _initBoardDelayTime);
    ar.Field("assignmentId", assignmentId);
    ar.Field("_isEvent1", _isEvent1);
}

// Takes over just the values that CoreTuning has a place for; the interstitial counts, item prices
// and vibration kinds, for instance, stay in this component.
CoreTuning GameFactor::CoreTuningOf() const {
    CoreTuning t;
    t.playCount = _playCount;
    t.continuePlayCount = _continuePlayCount;
    t.continueCount = _continueCount;
    t.scoreBigStar = _scoreBigStar;
    t.scoreBigBlock = _scoreBigBlock;
    t.scoreLinkBlock = _scoreLinkBlock;
    t.scorePlayCountMultiple = _scorePlayCountMultiple;
    t.scorePlayCountMultipleStep = _scorePlayCountMultipleStep;
    t.scorePlayCountMultipleStepValue = _scorePlayCountMultipleStepValue;
    t.specialChancePlayCount = _specialChancePlayCount;
    t.itemHeartPlusPlayCount = _itemHeartPlusPlayCount;
    t.itemMakeBigBlockCount = _itemMakeBigBlockCount;
    t.itemMakeBigBlockCheckLimit = _itemMakeBigBlockCheckLimit;
    for (int level = 1; level <= CoreTuning::kLevels; ++level) {
        LevelFactor lf;
        // The loop runs to the core's own level count. Should that exceed _maxLevel, the extra
        // slots keep the defaults of CoreTuning.
        if (!GetLevelFactor(level, lf)) continue;
        // Filled by position, with the colour vector split into its three parts, so this list must
        // follow the member order of the core's level type.
        t.levels[level - 1] = {lf._score,    lf._rateColor.x,   lf._rateColor.y, lf._rateColor.z,
                               lf._rateStar, lf._ratePlayCount, lf._rateIce,     lf._blockCollectorCount};
    }
    return t;
}

QD_REGISTER_COMPONENT(GameFactor)
