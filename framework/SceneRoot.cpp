/*
 * Resolves the object that holds the per-scene services, trying the director's current scene
 * first, then "Root" under "UI Root", then a top-level "Root".
 */
#include "framework/SceneRoot.h"

#include "engine/GameObject.h"
#include "framework/SceneBase.h"
#include "framework/SceneDirector.h"

GameObject* SceneRoot::Find() {
    // Looking the director up by object name keeps this query from creating one. A destroyed scene
    // root falls through to the name lookups below.
    if (GameObject* director = GameObject::FindRoot(SceneDirector::kTypeName))
        if (auto* d = director->GetComponent<SceneDirector>())
            if (SceneBase* scene = d->_curScene.Get())
                if (GameObject* root = scene->GetRoot(); root && !root->IsDestroyed()) return root;
    if (GameObject* uiRoot = GameObject::FindRoot("UI Root"))
        if (GameObject* root = uiRoot->Find("Root")) return root;
    return GameObject::FindRoot("Root");
}

GameObject* SceneRoot::Get() {
    if (GameObject* root = Find()) return root;
    return GameObject::Create("Root", GameObject::FindRoot("UI Root"));
}

GameObject* SceneRoot::FindChild(const char* name) {
    GameObject* root = Find();
    return root ? root->Find(name) : nullptr;
}

GameObject* SceneRoot::GetChild(const char* name) {
    GameObject* root = Get();
    if (GameObject* child = root->Find(name)) return child;
    return GameObject::Create(name, root);
}
