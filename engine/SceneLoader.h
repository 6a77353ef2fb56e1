// Scenes by name, loaded asynchronously: a request completes in the scene
// phase of a later frame, which destroys every root object not kept across
// loads and builds the new scene.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>

#include "engine/AsyncOperation.h"

class SceneLoader {
  public:
    using Builder = std::function<void()>;
    // The builder of a scene that has none registered (scene files); empty when unknown.
    using FallbackBuilder = std::function<Builder(const std::string& name)>;

    void Register(const std::string& name, Builder builder) { _builders[name] = std::move(builder); }
    void SetFallback(FallbackBuilder fallback) { _fallback = std::move(fallback); }

    AsyncOperationPtr LoadAsync(const std::string& name);
    // Whether a scene of that name is registered or found by the fallback.
    bool CanLoad(const std::string& name) const {
        return _builders.count(name) != 0 || (_fallback && static_cast<bool>(_fallback(name)));
    }
    const std::string& activeSceneName() const { return _active; }
    bool loading() const { return !_pending.empty(); }
    // Scenes built so far.
    uint64_t loads() const { return _loads; }

    // The scene phase of the frame: applies the oldest request made before this frame.
    void ProcessPending();

  private:
    struct Request {
        std::string name;
        uint64_t frame;
        AsyncOperationPtr operation;
    };
    std::map<std::string, Builder> _builders;
    FallbackBuilder _fallback;
    std::deque<Request> _pending;
    std::string _active;
    uint64_t _loads = 0;
};

// Static view of the current engine's scenes.
class SceneManager {
  public:
    static AsyncOperationPtr LoadSceneAsync(const std::string& name);
    static const std::string& GetActiveSceneName();
};
