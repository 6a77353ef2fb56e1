/*
 * Looks up configuration entries by type or key and gives out their value only inside their time
 * window. Get picks the first match without regard to the window; the Data methods test it
 * afterwards.
 */
#include "data/DBGameConfig.h"

#include "data/XmlNumber.h"
#include "engine/Clock.h"
#include "framework/base/Log.h"

DBGameConfig::LocalTime DBGameConfig::CurrentTimeLocal() {
    using namespace std::chrono;
    const auto utc = time_point_cast<milliseconds>(Clock::Now());
    // A fixed offset with no time zone lookup: 20:00 UTC becomes 05:00 of the next day.
    return LocalTime(utc.time_since_epoch() + hours(9));
}

std::string DBGameConfig::Data::_strValue(LocalTime now) const {
    // Both ends count as inside.
    if (!_isActive || now < _startTime || now > _endTime) return "";
    return _rawValue;
}

int DBGameConfig::Data::_value(LocalTime now) const {
    const std::string text = _strValue(now);
    // An inactive or expired entry gives 0 without the warning.
    if (text.empty()) return 0;
    std::optional<int32_t> v = XmlNumber::ParseInt32(text);
    if (!v) Log::Warning("DBGameConfig: value of " + _key + " is no integer: \"" + text + "\"");
    return v.value_or(0);
}

const DBGameConfig::Data* DBGameConfig::Get(eType type, const std::string& key) {
    // The pointer leads into the vector, so appending to _list can invalidate it.
    for (const Data& d : _list)
        if (d._type == type && (key.empty() || d._key == key)) return &d;
    return nullptr;
}

std::string DBGameConfig::GetStr(eType type) {
    const Data* d = Get(type, "");
    return d ? d->_strValue() : "";
}

std::string DBGameConfig::GetStr(const std::string& key) {
    const Data* d = Get(eType::KEY_VALUE, key);
    return d ? d->_strValue() : "";
}

int DBGameConfig::GetInt(eType type) {
    const Data* d = Get(type, "");
    return d ? d->_value() : 0;
}

int DBGameConfig::GetInt(const std::string& key) {
    const Data* d = Get(eType::KEY_VALUE, key);
    return d ? d->_value() : 0;
}
