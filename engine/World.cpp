/*
 * Owns the object tree and drives its life cycle, from Awake and OnEnable through the frame passes
 * to OnDisable and OnDestroy. Objects are owned by _roots or by their parent, while _components
 * and the pass lists hold raw pointers sorted by creation number. Attach numbers a component and
 * enlists it, and RunPass walks the lists. Destroy merely marks and queues; ProcessDestroyQueue
 * later runs the callbacks, drops the raw pointers and then frees the memory, in that order.
 * Callbacks may re-enter almost any of this, so flags are set before each call and state is tested
 * again after it.
 */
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
        parent->ChildrenChanged();
        // The active state depends on the parent, so it is refreshed once the link is in place.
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

// Moves ownership out of the parent's list, or out of _roots, and returns null when the object is
// in neither. The _parent pointer is left as it was: Reparent overwrites it, and
// ProcessDestroyQueue frees the object straight away.
std::unique_ptr<GameObject> World::Detach(GameObject* object) {
    auto& list = object->_parent ? object->_parent->_children : _roots;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == object) {
            auto owned = std::move(*it);
            list.erase(it);
            if (object->_parent) object->_parent->ChildrenChanged();
            return owned;
        }
    return nullptr;
}

void World::Reparent(GameObject* object, GameObject* parent) {
    auto owned = Detach(object);
    if (!owned) return;
    object->_parent = parent;
    if (parent) {
        parent->_children.push_back(std::move(owned));
        parent->ChildrenChanged();
    } else
        _roots.push_back(std::move(owned));
    object->RefreshActiveInHierarchy();
}

Component* World::Attach(GameObject* object, std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_gameObject = object;
    object->_components.push_back(std::move(component));
    _components.push_back(c);
    // Numbers rise in the same order as the push_back above, which keeps _components sorted for
    // the binary search in ProcessDestroyQueue. The number must be set before Enlist, which sorts
    // by it.
    c->_sequence = _nextSequence++;
    Enlist(c);
    // On an inactive object Awake is put off until Activate first reaches the component.
    if (object->activeInHierarchy() && !object->IsDestroyed()) {
        c->_awoken = true;
        c->Awake();
        // Awake may have disabled or destroyed the component, switched its object off, or already
        // caused OnEnable by toggling the component, so each condition is read afresh.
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
            // Set before the call, so that a nested activation from inside Awake does not run
            // Awake twice.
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

// Goes down through children that are themselves switched on; the others were already inactive.
// The pass bits are left alone, since RunPass clears them when it finds a component not running.
void World::Deactivate(GameObject* object) {
    Engine& engine = Engine::Current();
    for (size_t i = 0; i < object->_components.size(); ++i) {
        Component* c = object->_components[i].get();
        engine.routines().StopAll(c->Id());
        // OnDisable is paired with an earlier OnEnable: a component that never got the one does
        // not get the other.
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
    // Under an inactive object just the flag changes; Activate reads it when the object comes on.
    if (c->IsDestroyed() || !c->_gameObject->activeInHierarchy()) return;
    if (enabled) Enlist(c);
    if (enabled && !c->_enableCalled) {
        // Possible when a callback during Activate enables a later component of the same object
        // that the loop has not reached yet.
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

// Marks the whole subtree at once and cancels its invokes and routines, so nothing scheduled fires
// between Destroy and the queue run. OnDisable and OnDestroy are left to ProcessDestroyQueue.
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
        if (object->_parent) object->_parent->ChildrenChanged();
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        Engine& engine = Engine::Current();
        c->MarkDestroyed();
        engine.invoker().Cancel(c->Id(), nullptr);
        engine.routines().StopAll(c->Id());
    } else {
        return;
    }
    // Only the target's own id is queued; Release reaches what lies below it. A child destroyed
    // before its parent is queued as well, so both ids may stand in the queue.
    _destroyQueue.push_back(target->Id());
}

void World::Release(GameObject* object, uint64_t& first) {
    for (auto& c : object->_components) ReleaseComponent(c.get(), first);
    for (auto& child : object->_children) Release(child.get(), first);
}

// Clearing each flag before its callback makes a second visit harmless. If a component is
// destroyed and then its object, both are queued and this runs twice for the component, but the
// second time both flags are false and only the minimum is taken again.
void World::ReleaseComponent(Component* c, uint64_t& first) {
    first = std::min(first, c->_sequence);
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
    // Starts at the largest value so that any released component lowers it. If the targets held no
    // components, the search below ends at the end of the list and nothing is erased.
    uint64_t first = UINT64_MAX;
    while (!_destroyQueue.empty()) {
        std::vector<ObjectId> batch;
        // Callbacks may call Destroy, which appends to _destroyQueue; swapping it out keeps the
        // loop over batch valid. The outer loop repeats until a round of callbacks queues nothing
        // more.
        batch.swap(_destroyQueue);
        for (ObjectId id : batch) {
            Object* o = Object::ResolveIncludingDestroyed(id);
            if (!o) continue;
            if (auto* object = dynamic_cast<GameObject*>(o))
                Release(object, first);
            else
                ReleaseComponent(static_cast<Component*>(o), first);
            targets.push_back(id);
        }
    }
    // The list is in creation order: what went is at or after the earliest of it,
    // and the long run of older components before it is not looked at.
    const auto from = std::lower_bound(_components.begin(), _components.end(), first,
                                       [](const Component* c, uint64_t s) { return c->_sequence < s; });
    _components.erase(std::remove_if(from, _components.end(), [](Component* c) { return c->IsDestroyed(); }),
                      _components.end());
    // The pass lists hold raw pointers too, so they must let go of destroyed components before the
    // loop below frees them.
    CompactPassLists(true);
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
    // Destroy marks and queues without changing _roots, so the loop stays valid; the objects leave
    // the list in ProcessDestroyQueue.
    for (auto& r : _roots)
        if (!r->_keepAcrossLoads && !r->IsDestroyed()) Destroy(r.get());
    ProcessDestroyQueue();
}

void World::DestroyAll() {
    // Destroying needs the current engine for its invoker and routines. Without one no callbacks
    // run, and the destructor simply lets the members free what they own.
    if (!Engine::HasCurrent()) return;
    _shuttingDown = true;
    for (auto& r : _roots)
        if (!r->IsDestroyed()) Destroy(r.get());
    ProcessDestroyQueue();
    _roots.clear();
    _components.clear();
    for (PassList& list : _passLists) list.items.clear();
    _shuttingDown = false;
}

namespace {
bool Runs(const Component* c) {
    return !c->IsDestroyed() && c->enabled() && c->gameObject()->activeInHierarchy();
}
}  // namespace

// A component is on a pass list while it may run and its class has not shown
// (by running the base version) that it has nothing to do in that pass. It
// leaves lazily: a pass that finds it not running clears its bit, and the
// list is compacted after the pass. What makes it run again (enabled, its
// object activated, reparented under an active object) enlists it again.
void World::Enlist(Component* c) {
    if (c->IsDestroyed() || !c->_enabled || !c->_gameObject->activeInHierarchy()) return;
    for (int pass = 0; pass < 3; ++pass) {
        const uint8_t bit = uint8_t(1u << pass);
        // Skips a pass the component is already listed for, or one its class has shown it does not
        // use.
        if ((c->_passes | c->_skipped) & bit) continue;
        c->_passes |= bit;
        PassList& list = _passLists[pass];
        std::vector<Component*>& items = list.items;
        if (items.empty() || items.back()->_sequence < c->_sequence) {
            items.push_back(c);  // the usual case: the newest component
            continue;
        }
        // A re-enabled older component goes back to its place by number: with 3, 7, 9 listed, 5 is
        // inserted at index 1. That shifts later entries, so the version rises; an append moves
        // nothing and leaves it alone.
        auto at = std::lower_bound(items.begin(), items.end(), c->_sequence,
                                   [](const Component* e, uint64_t s) { return e->_sequence < s; });
        if (at != items.end() && *at == c) continue;  // left this pass but not compacted yet
        items.insert(at, c);
        ++list.version;
    }
}

// With destroyedOnly every list is searched for destroyed components, and entries that merely left
// a pass stay, along with the dirty flag, for a later call. Otherwise just the dirty lists are
// swept, and both kinds go.
void World::CompactPassLists(bool destroyedOnly) {
    for (int pass = 0; pass < 3; ++pass) {
        PassList& list = _passLists[pass];
        if (!destroyedOnly && !list.dirty) continue;
        const uint8_t bit = uint8_t(1u << pass);
        const size_t removed = std::erase_if(list.items, [&](const Component* c) {
            return c->IsDestroyed() || (!destroyedOnly && !(c->_passes & bit));
        });
        if (!destroyedOnly) list.dirty = false;
        if (removed) ++list.version;
    }
}

// Visits the list by index; when a callback moved entries (an insertion
// before the current one, a compaction), the walk finds its place again by
// the creation number of the component it just called.
template <class Call>
void World::RunPass(int pass, Call call) {
    PassList& list = _passLists[pass];
    const uint8_t bit = uint8_t(1u << pass);
    // If the next number is 12 when the pass begins, components numbered 12 and up wait for the
    // next pass.
    const uint64_t end = _nextSequence;
    for (size_t i = 0; i < list.items.size();) {
        Component* c = list.items[i];
        if (c->_sequence >= end) break;  // made during this pass, and all after it
        if (!(c->_passes & bit)) {
            ++i;
            continue;
        }
        if (!Runs(c)) {
            c->_passes &= uint8_t(~bit);
            list.dirty = true;
            ++i;
            continue;
        }
        // Taken before the call because the callback may get the component freed.
        const uint64_t sequence = c->_sequence;
        const uint32_t version = list.version;
        call(c);
        // Say 7 at index 1 of 3, 7, 9 is called and 5 is inserted. The list is now 3, 5, 7, 9, and
        // the search for the first number above 7 gives index 3, where a plain step to index 2
        // would call 7 again. Continuing here also avoids reading c, which may be gone: removing
        // it from the list raises the version.
        if (list.version != version) {
            i = size_t(std::upper_bound(list.items.begin(), list.items.end(), sequence,
                                        [](uint64_t s, const Component* e) { return s < e->_sequence; }) -
                       list.items.begin());
            continue;
        }
        if (c->_skipped & bit) {
            c->_passes &= uint8_t(~bit);
            list.dirty = true;
        }
        ++i;
    }
    CompactPassLists(false);
}

void World::RunUpdate() {
    RunPass(0, [](Component* c) {
        // Start runs once, just before the first Update. It may disable or destroy its own
        // component, hence the second test before Update.
        if (!c->_started) {
            c->_started = true;
            c->Start();
            if (!Runs(c)) return;
        }
        c->Update();
    });
}

void World::RunLateUpdate() {
    RunPass(1, [](Component* c) {
        // A component enabled after this frame's update pass has not had Start yet, so it sits out
        // until the next update pass has started it.
        if (c->_started) c->LateUpdate();
    });
}

void World::RunGUI() {
    RunPass(2, [](Component* c) {
        if (c->_started) c->OnGUI();
    });
}

// Unlike the frame passes, this also reaches disabled components, as long as their object is
// active. Components added by a callback are not in the copy and are not told.
void World::BroadcastPause(bool paused) {
    const std::vector<Component*> all = _components;  // not per frame; callbacks may run frames
    for (Component* c : all)
        if (!c->IsDestroyed() && c->gameObject()->activeInHierarchy()) c->OnApplicationPause(paused);
}

void World::BroadcastQuit() {
    // A copy, because a callback that adds a component would grow _components during the loop.
    const std::vector<Component*> all = _components;
    for (Component* c : all)
        if (!c->IsDestroyed() && c->gameObject()->activeInHierarchy()) c->OnApplicationQuit();
}
