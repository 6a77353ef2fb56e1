/*
 * Maintains a tree of named scene objects: active state, parent links, sibling order and lookup by
 * path. Creating, destroying, reparenting and attaching components go through the World of the
 * current engine, while this code handles flags and child order itself. Each object caches whether
 * it and all its parents are active; changes to flag or parent compare that cache before and
 * after, and notify the World only when it flipped.
 */
#include "engine/GameObject.h"

#include "engine/Engine.h"

GameObject::GameObject(std::string name) : _name(std::move(name)), _transform(this) {}

// Elements are popped one by one because a vector's own destruction doesn't promise this order.
GameObject::~GameObject() {
    // Children before components, newest first, so nothing outlives its parent.
    while (!_children.empty()) _children.pop_back();
    while (!_components.empty()) _components.pop_back();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return Engine::Current().world().CreateObject(std::move(name), parent);
}

void GameObject::Destroy(Object* target) {
    // Does nothing without a current engine, so it may be called after the engine is gone.
    if (target && Engine::HasCurrent()) Engine::Current().world().Destroy(target);
}

GameObject* GameObject::FindRoot(std::string_view name) {
    return Engine::Current().world().FindRoot(name);
}

GameObject* GameObject::FindPath(std::string_view path) {
    size_t slash = path.find('/');
    GameObject* root = FindRoot(path.substr(0, slash));
    // Without a slash the whole path was the root's name, so the root is the answer.
    if (!root || slash == std::string_view::npos) return root;
    return root->Find(path.substr(slash + 1));
}

void GameObject::RefreshActiveInHierarchy() {
    const bool active = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    if (active == _activeInHierarchy) return;  // the subtree already agrees
    // Stored before the recursion below, since each child reads its parent's cached flag.
    _activeInHierarchy = active;
    if (active && !_components.empty()) {
        World& world = Engine::Current().world();
        for (auto& c : _components) world.Enlist(c.get());
    }
    for (auto& child : _children) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    const bool wasActive = activeInHierarchy();
    _activeSelf = active;
    // The parent's version counts changes of a child's own flag, so it moves even when an inactive
    // parent keeps the hierarchy state the same.
    if (_parent) _parent->ChildrenChanged();
    RefreshActiveInHierarchy();
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive && !IsDestroyed()) Engine::Current().world().OnActiveChanged(this, nowActive);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    for (GameObject* p = parent; p; p = p->_parent)
        if (p == this) return;  // would make a cycle
    // Taken before the move, while the old parent still determines it.
    glm::mat4 world = _transform.WorldMatrix();
    const bool wasActive = activeInHierarchy();
    Engine::Current().world().Reparent(this, parent);
    if (worldPositionStays) {
        glm::mat4 local = parent ? glm::inverse(parent->transform().WorldMatrix()) * world : world;
        // Only the translation column is carried over; local rotation and scale are not adjusted
        // for the new parent.
        _transform.localPosition = glm::vec3(local[3]);
    }
    // Nothing here refreshes the cached flag, so this comparison depends on Reparent having done
    // so.
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) Engine::Current().world().OnActiveChanged(this, nowActive);
}

int GameObject::GetSiblingIndex() const {
    if (!_parent) {
        auto& roots = Engine::Current().world().roots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == this) return static_cast<int>(i);
        return 0;
    }
    for (size_t i = 0; i < _parent->_children.size(); ++i)
        if (_parent->_children[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& list = _parent->_children;
    int from = GetSiblingIndex();
    // Clamping lets SetAsLastSibling pass a huge index. The target is the final position: moving A
    // from 0 to 2 in A B C D leaves B C D after the erase, then gives B C A D.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    auto moving = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(moving));
    _parent->ChildrenChanged();
}

// Follows the first living child that matches at each step and never goes back to try a namesake.
// An empty path returns the object itself.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& child : cur->_children)
            if (child->_name == part && !child->IsDestroyed()) {
                next = child.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    std::string path = _name;
    for (const GameObject* p = _parent; p; p = p->_parent) path = p->_name + "/" + path;
    return path;
}

void GameObject::DontDestroyOnLoad() {
    GameObject* root = this;
    while (root->_parent) root = root->_parent;
    // The flag is set on the root, whichever object in its tree was asked.
    root->_keepAcrossLoads = true;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    return Engine::Current().world().Attach(this, std::move(component));
}
