/*
 * Writes and reads an answer record in layers: the base class handles its own members first, then
 * the result fields and two nested records follow under their own keys.
 */
#include "network/AckParam.h"

#include "network/JsonMember.h"

void AckParam::ToJson(nlohmann::json& j) const {
    WWWParam::ToJson(j);
    // The state is written as its number, so renumbering WWWState changes what stored or sent
    // records mean.
    j["_result"] = static_cast<int>(_result);
    j["_resultValue"] = _resultValue;
    nlohmann::json b = nlohmann::json::object();
    _blockInfo.ToJson(b);
    j["_blockInfo"] = std::move(b);
    nlohmann::json s = nlohmann::json::object();
    _server.ToJson(s);
    j["_server"] = std::move(s);
}

void AckParam::FromJson(const nlohmann::json& j) {
    WWWParam::FromJson(j);
    json_member::Read(j, "_result", _result);
    json_member::Read(j, "_resultValue", _resultValue);
    json_member::ReadRecord(j, "_blockInfo", _blockInfo);
    json_member::ReadRecord(j, "_server", _server);
}
