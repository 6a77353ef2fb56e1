// Handler bookkeeping and the fetched values, shared by the remote settings
// stand-ins.
#pragma once

#include <map>

#include "platform/RemoteSettings.h"

class RemoteSettingsBase : public RemoteSettings {
  public:
    int AddFetchCompleted(FetchCompleted handler) override {
        // Ids rise from 1 and the map is sorted by id, so handlers run in subscription order.
        _handlers[_next] = std::move(handler);
        return _next++;
    }
    void RemoveFetchCompleted(int id) override { _handlers.erase(id); }
    std::string AssignmentId() const override { return _assignmentId; }
    bool GetBool(const std::string& key, bool defaultValue = false) const override {
        const auto it = _bools.find(key);
        return it == _bools.end() ? defaultValue : it->second;
    }
    size_t handlerCount() const { return _handlers.size(); }

    // Sets the fetched configuration and tells every handler.
    void Complete(ConfigOrigin origin, std::string assignmentId = "",
                  std::map<std::string, bool> bools = {}) {
        // Stored before the handlers run, so one that calls GetBool reads the new values.
        _assignmentId = std::move(assignmentId);
        _bools = std::move(bools);
        const auto copy = _handlers;
        // Skips a handler that an earlier one removed during this pass.
        for (auto& [id, h] : copy)
            if (_handlers.count(id) && h) h({origin});
    }

  private:
    std::map<int, FetchCompleted> _handlers;
    int _next = 1;
    std::string _assignmentId;
    std::map<std::string, bool> _bools;
};
