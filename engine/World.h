// The loaded scene objects: root objects, every component in creation order,
// the activation rules and the destroy queue.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"

class World {
  public:
    World();
    ~World();

    GameObject* CreateObject(std::string name, GameObject* parent);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }
    GameObject* FindRoot(std::string_view name) const;

    void Reparent(GameObject* object, GameObject* parent);
    Component* Attach(GameObject* object, std::unique_ptr<Component> component);
    void Destroy(Object* target);
    // Destroys every root object not kept across scene loads, at once.
    void DestroySceneObjects();
    void DestroyAll();

    void OnActiveChanged(GameObject* object, bool nowActive);
    void SetComponentEnabled(Component* component, bool enabled);

    // Frame passes, each over a copy of the creation-ordered list.
    void RunUpdate();
    void RunLateUpdate();
    void RunGUI();
    void BroadcastPause(bool paused);
    void BroadcastQuit();
    void ProcessDestroyQueue();

    size_t componentCount() const { return _components.size(); }
    bool shuttingDown() const { return _shuttingDown; }

  private:
    void Activate(GameObject* object);
    void Deactivate(GameObject* object);
    void MarkSubtree(GameObject* object);
    void Release(GameObject* object);
    void ReleaseComponent(Component* component);
    std::unique_ptr<GameObject> Detach(GameObject* object);
    const std::vector<Component*>& Snapshot();

    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<Component*> _components;  // creation order
    std::vector<Component*> _snapshot;
    std::vector<ObjectId> _destroyQueue;
    std::vector<Object*> _pendingRelease;
    bool _shuttingDown = false;
};
