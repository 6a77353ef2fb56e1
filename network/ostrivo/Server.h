// Server facts carried in every answer.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

namespace ostrivo {

class Server {
  public:
    int16_t GameDB_ShardNumber = 0;

    void ToJson(nlohmann::json& j) const;
    void FromJson(const nlohmann::json& j);
};

}  // namespace ostrivo
