// Why the server refuses the client: maintenance, version, block or kick.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

class BlockInfo {
  public:
    enum class eType : int {
        NONE = 0,
        SERVER_MAINTENANCE = 1,
        INVALID_CLIENT_FORCED_VERSION = 2,
        INVALID_XML_VERSION = 3,
        INVALID_CLIENT_MAJOR_VERSION = 4,
        INVALID_CLIENT_MIDDLE_VERSION = 5,
        INVALID_CLIENT_MINOR_VERSION = 6,
        USER_BLOCK = 7,
        USER_KICK = 8,
        SIZE = 9,
    };

    void ToJson(nlohmann::json& j) const;
    void FromJson(const nlohmann::json& j);

    eType _type = eType::NONE;
    std::string _reason;
    int64_t _dueDate = 0;  // local milliseconds
};
