// One call made to an outside service, as the desktop stand-ins log it and the
// fakes keep it for tests: a kind ("event", "userId", "purchase", ...), a name
// and the parameters as a JSON object.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct ServiceRecord {
    std::string kind;
    std::string name;
    nlohmann::json params = nlohmann::json::object();
};

// The records of one service, oldest first.
class ServiceRecorder {
  public:
    explicit ServiceRecorder(std::string serviceName) : _serviceName(std::move(serviceName)) {}

    // Keeps the record and, when `log` is set, writes one debug line for it.
    void Record(std::string kind, std::string name, nlohmann::json params = nlohmann::json::object(),
                bool log = true);

    const std::vector<ServiceRecord>& records() const { return _records; }
    // Records of one kind (and name, when given).
    std::vector<ServiceRecord> Find(const std::string& kind, const std::string& name = "") const;
    void Clear() { _records.clear(); }

  private:
    std::string _serviceName;
    std::vector<ServiceRecord> _records;
};
