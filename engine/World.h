// The loaded scene objects: root objects, every component in creation order,
// the activation rules and the destroy queue.
#pragma once

#include <cstdint>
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

    // Frame passes in creation order. Each visits the components that were
    // made before it began and run (enabled, active, not destroyed) when
    // their turn comes; what is added during a pass first runs in the next.
    void RunUpdate();
    void RunLateUpdate();
    void RunGUI();
    void BroadcastPause(bool paused);
    void BroadcastQuit();
    void ProcessDestroyQueue();

    // Puts a component that may now run on the pass lists it belongs to
    // (called when it is added, enabled, or its object becomes active).
    void Enlist(Component* component);

    size_t componentCount() const { return _components.size(); }
    // Components on the list of a pass (0 update, 1 late update, 2 GUI):
    // those that may run and whose class has something to do there.
    size_t passListSize(int pass) const { return _passLists[pass].items.size(); }
    bool shuttingDown() const { return _shuttingDown; }

  private:
    void Activate(GameObject* object);
    void Deactivate(GameObject* object);
    void MarkSubtree(GameObject* object);
    // OnDisable/OnDestroy of what goes; `first` falls to the earliest creation
    // order among the components released.
    void Release(GameObject* object, uint64_t& first);
    void ReleaseComponent(Component* component, uint64_t& first);
    std::unique_ptr<GameObject> Detach(GameObject* object);
    // Sorted by creation order. Entries whose component left the pass (its
    // bit in Component::_passes cleared) stay until the pass list is
    // compacted; `version` rises whenever entries move.
    struct PassList {
        std::vector<Component*> items;
        uint32_t version = 0;
        bool dirty = false;
    };
    template <class Call>
    void RunPass(int pass, Call call);
    void CompactPassLists(bool destroyedOnly);

    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<Component*> _components;  // creation order
    PassList _passLists[3];
    uint64_t _nextSequence = 1;
    std::vector<ObjectId> _destroyQueue;
    std::vector<Object*> _pendingRelease;
    bool _shuttingDown = false;
};
