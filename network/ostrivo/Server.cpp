/*
 * Writes and reads the shard number under one JSON key, which both directions must spell alike.
 */
#include "network/ostrivo/Server.h"

#include "network/JsonMember.h"

namespace ostrivo {

void Server::ToJson(nlohmann::json& j) const {
    j["GameDB_ShardNumber"] = GameDB_ShardNumber;
}

void Server::FromJson(const nlohmann::json& j) {
    json_member::Read(j, "GameDB_ShardNumber", GameDB_ShardNumber);
}

}  // namespace ostrivo
