/*
 * Appends each call to a list, optionally logging it, and searches that list by kind and name.
 */
#include "platform/ServiceRecord.h"

#include "engine/Debug.h"
#include "engine/JsonText.h"

void ServiceRecorder::Record(std::string kind, std::string name, nlohmann::json params, bool log) {
    // A null value becomes {}, so stored parameters are not null.
    if (params.is_null()) params = nlohmann::json::object();
    if (log) {
        std::string line = _serviceName + ": " + kind;
        if (!name.empty()) line += " " + name;
        if (!params.empty()) line += " " + JsonText(params);
        Debug::Log(line);
    }
    // The strings are moved only after the log line has used them.
    _records.push_back({std::move(kind), std::move(name), std::move(params)});
}

std::vector<ServiceRecord> ServiceRecorder::Find(const std::string& kind, const std::string& name) const {
    std::vector<ServiceRecord> found;
    for (const ServiceRecord& r : _records)
        if (r.kind == kind && (name.empty() || r.name == name)) found.push_back(r);
    return found;
}
