#include "engine/World.h"

#include <algorithm>

#include "engine/Engine.h"

World::World() = default;

World::~World() {
    DestroyAll();
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    if (parent) {
        raw->_parent = parent;
        parent->_children.push_back(std::move(object));
        raw->RefreshActiveInHierarchy();
    } else {
        _roots.push_back(std::move(object));
    }
    return raw;
}

GameObject* World::FindRoot(std::string_view name) const {
    for (auto& r : _roots)
        if (r->name() == name && !r->IsDestroyed()) return r.get();
    return nullptr;
}

std::unique_ptr<GameObject> World::Detach(GameObject* object) {
    auto& list = object->_parent ? object->_parent->_children : _roots;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == object) {
            auto owned = std::move(*it);
            list.erase(it);
            return owned;
        }
    return nullptr;
}

void World::Reparent(GameObject* object, GameObject* parent) {
    auto owned = Detach(object);
    if (!owned) return;
    object->_parent = parent;
    if (parent)
        parent->_children.push_back(std::move(owned));
    else
        _roots.push_back(std::move(owned));
    object->RefreshActiveInHierarchy();
}

Component* World::Attach(GameObject* object, std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_gameObject = object;
    object->_components.push_back(std::move(component));
    _components.push_back(c);
    if (object->activeInHierarchy() && !object->IsDestroyed()) {
        c->_awoken = true;
        c->Awake();
        if (c->_enabled && !c->IsDestroyed() && object->activeInHierarchy() && !c->_enableCalled) {
            c->_enableCalled = true;
            c->OnEnable();
        }
    }
    return c;
}

void World::OnActiveChanged(GameObject* object, bool nowActive) {
    if (nowActive)
        Activate(object);
    else
        Deactivate(object);
}

void World::Activate(GameObject* object) {
    // Index loops: callbacks may add components or children.
    for (size_t i = 0; i < object->_components.size(); ++i) {
        if (!object->activeInHierarchy()) return;
        Component* c = object->_components[i].get();
        if (c->IsDestroyed()) continue;
        if (!c->_awoken) {
            c->_awoken = true;
            c->Awake();
        }
        if (c->_enabled && !c->_enableCalled && !c->IsDestroyed() && object->activeInHierarchy()) {
            c->_enableCalled = true;
            c->OnEnable();
        }
    }
    for (size_t i = 0; i < object->_children.size(); ++i) {
        GameObject* child = object->_children[i].get();
        if (child->_activeSelf && !child->IsDestroyed() && child->activeInHierarchy()) Activate(child);
    }
}

void World::Deactivate(GameObject* object) {
    Engine& engine = Engine::Current();
    for (size_t i = 0; i < object->_components.size(); ++i) {
        Component* c = object->_components[i].get();
        engine.routines().StopAll(c->Id());
        if (c->_enableCalled) {
            c->_enableCalled = false;
            c->OnDisable();
        }
    }
    for (size_t i = 0; i < object->_children.size(); ++i) {
        GameObject* child = object->_children[i].get();
        if (child->_activeSelf) Deactivate(child);
    }
}

void World::SetComponentEnabled(Component* c, bool enabled) {
    if (c->_enabled == enabled) return;
    c->_enabled = enabled;
    if (c->IsDestroyed() || !c->_gameObject->activeInHierarchy()) return;
    if (enabled && !c->_enableCalled) {
        if (!c->_awoken) {
            c->_awoken = true;
            c->Awake();
        }
        c->_enableCalled = true;
        c->OnEnable();
    } else if (!enabled && c->_enableCalled) {
        c->_enableCalled = false;
        c->OnDisable();
    }
}

void World::MarkSubtree(GameObject* object) {
    Engine& engine = Engine::Current();
    object->MarkDestroyed();
    for (auto& c : object->_components) {
        if (c->IsDestroyed()) continue;
        c->MarkDestroyed();
        engine.invoker().Cancel(c->Id(), nullptr);
        engine.routines().StopAll(c->Id());
    }
    for (auto& child : object->_children) MarkSubtree(child.get());
}

void World::Destroy(Object* target) {
    if (target->IsDestroyed()) return;
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        MarkSubtree(object);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        Engine& engine = Engine::Current();
        c->MarkDestroyed();
        engine.invoker().Cancel(c->Id(), nullptr);
        engine.routines().StopAll(c->Id());
    } else {
        return;
    }
    _destroyQueue.push_back(target->Id());
}

void World::Release(GameObject* object) {
    for (auto& c : object->_components) ReleaseComponent(c.get());
    for (auto& child : object->_children) Release(child.get());
}

void World::ReleaseComponent(Component* c) {
    if (c->_enableCalled) {
        c->_enableCalled = false;
        c->OnDisable();
    }
    if (c->_awoken) {
        c->_awoken = false;
        c->OnDestroy();
    }
}

void World::ProcessDestroyQueue() {
    if (_destroyQueue.empty()) return;
    // First every OnDisable/OnDestroy (which may destroy more), then the memory.
    std::vector<ObjectId> targets;
    while (!_destroyQueue.empty()) {
        std::vector<ObjectId> batch;
        batch.swap(_destroyQueue);
        for (ObjectId id : batch) {
            Object* o = Object::ResolveIncludingDestroyed(id);
            if (!o) continue;
            if (auto* object = dynamic_cast<GameObject*>(o))
                Release(object);
            else
                ReleaseComponent(static_cast<Component*>(o));
            targets.push_back(id);
        }
    }
    std::erase_if(_components, [](Component* c) { return c->IsDestroyed(); });
    for (ObjectId id : targets) {
        Object* o = Object::ResolveIncludingDestroyed(id);
        if (!o) continue;  // went with an ancestor
        if (auto* object = dynamic_cast<GameObject*>(o)) {
            Detach(object).reset();
        } else {
            auto* c = static_cast<Component*>(o);
            auto& list = c->_gameObject->_components;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == c) {
                    list.erase(it);
                    break;
                }
        }
    }
}

void World::DestroySceneObjects() {
    for (auto& r : _roots)
        if (!r->_keepAcrossLoads && !r->IsDestroyed()) Destroy(r.get());
    ProcessDestroyQueue();
}

void World::DestroyAll() {
    if (!Engine::HasCurrent()) return;
    _shuttingDown = true;
    for (auto& r : _roots)
        if (!r->IsDestroyed()) Destroy(r.get());
    ProcessDestroyQueue();
    _roots.clear();
    _components.clear();
    _shuttingDown = false;
}

const std::vector<Component*>& World::Snapshot() {
    _snapshot.assign(_components.begin(), _components.end());
    return _snapshot;
}

namespace {
bool Runs(const Component* c) {
    return !c->IsDestroyed() && c->enabled() && c->gameObject()->activeInHierarchy();
}
}  // namespace

void World::RunUpdate() {
    for (Component* c : Snapshot()) {
        if (!Runs(c)) continue;
        if (!c->_started) {
            c->_started = true;
            c->Start();
            if (!Runs(c)) continue;
        }
        c->Update();
    }
}

void World::RunLateUpdate() {
    for (Component* c : Snapshot())
        if (c->_started && Runs(c)) c->LateUpdate();
}

void World::RunGUI() {
    for (Component* c : Snapshot())
        if (c->_started && Runs(c)) c->OnGUI();
}

void World::BroadcastPause(bool paused) {
    const std::vector<Component*> all = _components;  // not per frame; callbacks may run frames
    for (Component* c : all)
        if (!c->IsDestroyed() && c->gameObject()->activeInHierarchy()) c->OnApplicationPause(paused);
}

void World::BroadcastQuit() {
    const std::vector<Component*> all = _components;
    for (Component* c : all)
        if (!c->IsDestroyed() && c->gameObject()->activeInHierarchy()) c->OnApplicationQuit();
}
