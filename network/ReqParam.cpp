/*
 * Writes and reads the request record's version and language after the base record's time, with
 * the version as a nested object.
 */
#include "network/ReqParam.h"

#include "network/JsonMember.h"

void ReqParam::ToJson(nlohmann::json& j) const {
    WWWParam::ToJson(j);
    nlohmann::json v = nlohmann::json::object();
    _version.ToJson(v);
    j["_version"] = std::move(v);
    j["_nLangType"] = _nLangType;
}

void ReqParam::FromJson(const nlohmann::json& j) {
    WWWParam::FromJson(j);
    json_member::ReadRecord(j, "_version", _version);
    json_member::Read(j, "_nLangType", _nLangType);
}
