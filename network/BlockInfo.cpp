/*
 * Converts a refusal to and from JSON, with the type as a number and the due date as text from
 * DateTimeText.
 */
#include "network/BlockInfo.h"

#include "network/DateTimeText.h"
#include "network/JsonMember.h"

void BlockInfo::ToJson(nlohmann::json& j) const {
    j["_type"] = static_cast<int>(_type);
    j["_reason"] = _reason;
    j["_dueDate"] = DateTimeText::Format(_dueDate);
}

void BlockInfo::FromJson(const nlohmann::json& j) {
    json_member::Read(j, "_type", _type);
    json_member::Read(j, "_reason", _reason);
    json_member::ReadTime(j, "_dueDate", _dueDate);
}
