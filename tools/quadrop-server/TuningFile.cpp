/*
 * Fills a tuning value from the attributes of one XML component, starting from the value's own
 * defaults. Load finds the component, passes each attribute that is present through a strict text
 * parser chosen by the field's type, and remembers the name of the first one that fails. Only when
 * none failed does the finished value reach the caller, so a bad file changes nothing there.
 */
#include "TuningFile.h"

#include <cerrno>
#include <cstdlib>
#include <pugixml.hpp>
#include <type_traits>

namespace {

// The whole text must be used up: "1.5" and "1.5  " pass, while "" and "1.5x" fail and leave out
// as it was. errno is cleared first because strtof does not reset it, and a stale error would
// reject a good number.
bool ReadFloat(const char* text, float& out) {
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(text, &end);
    if (end == text || errno != 0) return false;
    while (*end == ' ') ++end;
    if (*end != '\0') return false;
    out = v;
    return true;
}

bool ReadInt(const char* text, int& out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    // Where long has 64 bits, 3000000000 parses without an error, so the explicit bounds must
    // catch it before the cast to int. The lower bound also refuses -2147483648.
    if (end == text || errno != 0 || v < -2147483647L || v > 2147483647L) return false;
    while (*end == ' ') ++end;
    if (*end != '\0') return false;
    out = static_cast<int>(v);
    return true;
}

// "x,y,z" as the engine writes a vector field.
bool ReadVec3(const char* text, float& x, float& y, float& z) {
    const std::string s(text);
    const size_t a = s.find(',');
    // A missing first comma is passed on as npos, so the check below covers too few commas as well
    // as too many. For "0.3,0.3,0.4", a is 3 and b is 7, and the middle part is the 3 characters
    // from 4.
    const size_t b = a == std::string::npos ? a : s.find(',', a + 1);
    if (b == std::string::npos || s.find(',', b + 1) != std::string::npos) return false;
    return ReadFloat(s.substr(0, a).c_str(), x) && ReadFloat(s.substr(a + 1, b - a - 1).c_str(), y) &&
           ReadFloat(s.substr(b + 1).c_str(), z);
}

}  // namespace

std::string TuningFile::SceneOf(const std::string& assetsDir) {
    return assetsDir + "/Scenes/Game.scene.xml";
}

bool TuningFile::Load(const std::string& path, CoreTuning& out, std::string& error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    if (!parsed) {
        error = "cannot read the tuning file " + path + ": " + parsed.description();
        return false;
    }
    const pugi::xml_node factor = doc.select_node("//Component[@type='GameFactor']").node();
    if (!factor) {
        error = path + " has no GameFactor component";
        return false;
    }
    // Parsing works on this copy because a vector can fail at its third part after the first two
    // were already written.
    CoreTuning t;
    std::string bad;
    auto number = [&](const char* name, auto& field) {
        const pugi::xml_attribute a = factor.attribute(name);
        if (!a) return;
        bool ok;
        // An int field given "10.5" is refused, since strtol stops at the point.
        if constexpr (std::is_same_v<std::remove_reference_t<decltype(field)>, float>)
            ok = ReadFloat(a.value(), field);
        else
            ok = ReadInt(a.value(), field);
        if (!ok && bad.empty()) bad = name;
    };
    number("_playCount", t.playCount);
    number("_continuePlayCount", t.continuePlayCount);
    number("_continueCount", t.continueCount);
    number("_scoreBigStar", t.scoreBigStar);
    number("_scoreBigBlock", t.scoreBigBlock);
    number("_scoreLinkBlock", t.scoreLinkBlock);
    number("_scorePlayCountMultiple", t.scorePlayCountMultiple);
    number("_scorePlayCountMultipleStep", t.scorePlayCountMultipleStep);
    number("_scorePlayCountMultipleStepValue", t.scorePlayCountMultipleStepValue);
    number("_specialChancePlayCount", t.specialChancePlayCount);
    number("_itemHeartPlusPlayCount", t.itemHeartPlusPlayCount);
    number("_itemMakeBigBlockCount", t.itemMakeBigBlockCount);
    number("_itemMakeBigBlockCheckLimit", t.itemMakeBigBlockCheckLimit);
    // Attribute names count levels from 1 and the array from 0: _level1Score fills levels[0].
    for (int level = 1; level <= CoreTuning::kLevels; ++level) {
        CoreTuning::Level& l = t.levels[level - 1];
        const std::string p = "_level" + std::to_string(level);
        number((p + "Score").c_str(), l.score);
        number((p + "RateStar").c_str(), l.rateStar);
        number((p + "RatePlayCount").c_str(), l.rateHeart);
        number((p + "RateIce").c_str(), l.rateIce);
        number((p + "BlockCollectorCount").c_str(), l.poolSize);
        const std::string color = p + "RateColor";
        if (const pugi::xml_attribute a = factor.attribute(color.c_str()))
            if (!ReadVec3(a.value(), l.rateColorX, l.rateColorY, l.rateColorZ) && bad.empty()) bad = color;
    }
    if (!bad.empty()) {
        error = path + ": " + bad + " is not a number";
        return false;
    }
    out = t;
    return true;
}
