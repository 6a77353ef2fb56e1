// Remote settings service stand-in: a fetch with user and app attributes whose
// completion reaches every registered handler with the response's origin, the
// assignment identifier and boolean keys. On the desktop nothing answers; tests
// deliver a response by hand.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RemoteSettings {
public:
    enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };

    struct ConfigResponse {
        ConfigOrigin requestOrigin = ConfigOrigin::Default;
        std::string assignmentId;
        std::map<std::string, bool> bools;
        bool GetBool(const std::string& key, bool defaultValue) const {
            auto it = bools.find(key);
            return it == bools.end() ? defaultValue : it->second;
        }
    };
    using Handler = std::function<void(const ConfigResponse&)>;

    // The user and app attributes of one fetch.
    struct FetchAttributes {
        bool expansionFlag = false;
        int level = 0;
        int score = 0;
        std::string appVersion;
    };

    // The one service of the process.
    static RemoteSettings& Instance();

    int AddFetchCompleted(Handler handler);
    void RemoveFetchCompleted(int id);
    // Records the request; a response comes later through Deliver.
    void FetchConfigs(const FetchAttributes& attributes);
    int fetchCount() const { return _fetchCount; }
    const FetchAttributes& lastAttributes() const { return _lastAttributes; }
    // Hands a response to every handler registered now.
    void Deliver(const ConfigResponse& response);

private:
    std::vector<std::pair<int, Handler>> _handlers;
    int _nextId = 1;
    int _fetchCount = 0;
    FetchAttributes _lastAttributes;
};
