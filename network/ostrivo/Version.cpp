/*
 * Maps the five version numbers to and from JSON under keys equal to the member names. Each key is
 * spelled separately in ToJson and FromJson, so a renamed key must change in both or its value is
 * lost on a round trip.
 */
#include "network/ostrivo/Version.h"

#include "network/JsonMember.h"

namespace ostrivo {

void Version::ToJson(nlohmann::json& j) const {
    j["CLIENT_FORCED_VERSION"] = CLIENT_FORCED_VERSION;
    j["XML_VERSION"] = XML_VERSION;
    j["CLIENT_MAJOR_VERSION"] = CLIENT_MAJOR_VERSION;
    j["CLIENT_MIDDLE_VERSION"] = CLIENT_MIDDLE_VERSION;
    j["CLIENT_MINOR_VERSION"] = CLIENT_MINOR_VERSION;
}

void Version::FromJson(const nlohmann::json& j) {
    json_member::Read(j, "CLIENT_FORCED_VERSION", CLIENT_FORCED_VERSION);
    json_member::Read(j, "XML_VERSION", XML_VERSION);
    json_member::Read(j, "CLIENT_MAJOR_VERSION", CLIENT_MAJOR_VERSION);
    json_member::Read(j, "CLIENT_MIDDLE_VERSION", CLIENT_MIDDLE_VERSION);
    json_member::Read(j, "CLIENT_MINOR_VERSION", CLIENT_MINOR_VERSION);
}

}  // namespace ostrivo
