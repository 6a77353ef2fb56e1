/*
 * Queues scene requests by name and applies at most one per ProcessPending call, replacing the old
 * scene's objects with what the builder makes. Callers follow a request through the operation
 * LoadAsync returns.
 */
#include "engine/SceneLoader.h"

#include "engine/Debug.h"
#include "engine/Engine.h"

AsyncOperationPtr SceneLoader::LoadAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    _pending.push_back(Request{name, Time::frameCount(), op});
    return op;
}

void SceneLoader::ProcessPending() {
    // A request made in frame 10 waits until frame 11, and a second one queued behind it needs
    // another call.
    if (_pending.empty() || _pending.front().frame >= Time::frameCount()) return;
    Request req = std::move(_pending.front());
    _pending.pop_front();

    Builder build;
    if (auto it = _builders.find(req.name); it != _builders.end())
        build = it->second;
    else if (_fallback)
        build = _fallback(req.name);
    // Checked before anything is destroyed, so an unknown name leaves the current scene standing.
    if (!build) {
        Debug::LogError("Scene '" + req.name + "' is not known");
        req.operation->Fail("unknown scene");
        return;
    }
    Engine& engine = Engine::Current();
    engine.world().DestroySceneObjects();
    _active = req.name;
    engine.time().timeSinceLevelLoad = 0.0;
    build();
    ++_loads;
    req.operation->Complete();
}

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name) {
    return Engine::Current().scenes().LoadAsync(name);
}

const std::string& SceneManager::GetActiveSceneName() {
    return Engine::Current().scenes().activeSceneName();
}
