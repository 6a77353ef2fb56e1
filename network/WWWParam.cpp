/*
 * Stores the record's time as ISO 8601 text and reads it back.
 */
#include "network/WWWParam.h"

#include "network/DateTimeText.h"
#include "network/JsonMember.h"

void WWWParam::ToJson(nlohmann::json& j) const {
    j["_time"] = DateTimeText::Format(_time);
}

void WWWParam::FromJson(const nlohmann::json& j) {
    json_member::ReadTime(j, "_time", _time);
}
