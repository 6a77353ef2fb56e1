// The client version carried in every request.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

namespace ostrivo {

class Version {
  public:
    int CLIENT_FORCED_VERSION = 1;
    int XML_VERSION = 0;
    uint8_t CLIENT_MAJOR_VERSION = 1;
    uint8_t CLIENT_MIDDLE_VERSION = 0;
    uint8_t CLIENT_MINOR_VERSION = 0;

    void ToJson(nlohmann::json& j) const;
    void FromJson(const nlohmann::json& j);
};

}  // namespace ostrivo
