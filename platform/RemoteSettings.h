// The remote settings service: a fetch with user and app attributes, a
// fetch-completed event with the response's origin, and the fetched
// configuration (assignment identifier, boolean keys).
#pragma once

#include <functional>
#include <string>

struct RemoteUserAttributes {
    bool expansionFlag = false;
};

struct RemoteAppAttributes {
    int level = 0;
    int score = 0;
    std::string appVersion;
};

class RemoteSettings {
  public:
    enum class ConfigOrigin : int { Default = 0, Cached = 1, Remote = 2 };
    struct ConfigResponse {
        ConfigOrigin requestOrigin = ConfigOrigin::Default;
    };
    using FetchCompleted = std::function<void(const ConfigResponse&)>;

    virtual ~RemoteSettings() = default;

    // Handlers run in subscription order; remove one before its owner goes.
    virtual int AddFetchCompleted(FetchCompleted handler) = 0;
    virtual void RemoveFetchCompleted(int id) = 0;
    virtual void FetchConfigs(const RemoteUserAttributes& user, const RemoteAppAttributes& app) = 0;
    // The fetched configuration.
    virtual std::string AssignmentId() const = 0;
    virtual bool GetBool(const std::string& key, bool defaultValue = false) const = 0;
};
