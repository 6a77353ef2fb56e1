#include "engine/SceneLoader.h"

#include "engine/Debug.h"
#include "engine/Engine.h"

AsyncOperationPtr SceneLoader::LoadAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    _pending.push_back(Request{name, Time::frameCount(), op});
    return op;
}

void SceneLoader::ProcessPending() {
    if (_pending.empty() || _pending.front().frame >= Time::frameCount()) return;
    Request req = std::move(_pending.front());
    _pending.pop_front();

    auto it = _builders.find(req.name);
    if (it == _builders.end() && (!_fallback || (_fallbackExists && !_fallbackExists(req.name)))) {
        Debug::LogError("Scene '" + req.name + "' is not known");
        req.operation->Fail("unknown scene");
        return;
    }
    Engine& engine = Engine::Current();
    engine.world().DestroySceneObjects();
    _active = req.name;
    engine.time().timeSinceLevelLoad = 0.0;
    if (it != _builders.end()) {
        it->second();
    } else if (!_fallback(req.name)) {
        Debug::LogError("Scene '" + req.name + "' could not be built");
        req.operation->Fail("scene not built");
        return;
    }
    req.operation->Complete();
}

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name) {
    return Engine::Current().scenes().LoadAsync(name);
}

const std::string& SceneManager::GetActiveSceneName() { return Engine::Current().scenes().activeSceneName(); }
