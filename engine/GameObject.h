// A named scene object with an active flag, a transform, ordered children and
// ordered components. Root objects belong to the World; children to their parent.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

class GameObject : public Object {
  public:
    // Makes an object under `parent`, or a root object of the current scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Marks an object (with its subtree) or a component destroyed at once; the
    // memory goes at the end of the frame.
    static void Destroy(Object* target);
    // A root object of the loaded scenes by name, active or not.
    static GameObject* FindRoot(std::string_view name);
    // "Root/Child/Grandchild": the root by name, then the path below it.
    static GameObject* FindPath(std::string_view path);

    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    GameObject* parent() const { return _parent; }
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    size_t childCount() const { return _children.size(); }
    GameObject* GetChild(size_t i) const { return i < _children.size() ? _children[i].get() : nullptr; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Changes whenever a child comes, goes (or is destroyed), moves among its
    // siblings or turns its own active flag: a walk may keep which children are
    // active while it is the same.
    uint32_t childrenVersion() const { return _childrenVersion; }
    // Child by path ("Background/Yes/Label"), inactive children included.
    GameObject* Find(std::string_view path) const;
    // Path from the root object, names joined by "/".
    std::string Path() const;

    bool keepAcrossLoads() const { return _keepAcrossLoads; }
    void DontDestroyOnLoad();

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    }
    // Self first, then children depth first; only active objects unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        GetComponents(out);
        for (auto& child : _children) child->GetComponentsInChildren(out, includeInactive);
    }
    // Self first, then each parent.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->_parent) {
            if (!includeInactive && !o->activeInHierarchy()) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

  private:
    friend class World;
    explicit GameObject(std::string name);

    // Cached: the frame loop asks this of every component several times a frame.
    void RefreshActiveInHierarchy();
    void ChildrenChanged() { ++_childrenVersion; }

    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;  // _activeSelf of this object and of every parent
    bool _keepAcrossLoads = false;
    uint32_t _childrenVersion = 0;
    Transform _transform;
    GameObject* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
