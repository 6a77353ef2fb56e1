// Making live objects from templates and copies of live objects.
//
//   auto tmpl = AssetDatabase::Current().Load("InGame/Fx/Prefab_ComboFx", AssetKind::Template);
//   GameObject* fx = Instantiate(tmpl, fxRoot);
//   GameObject* copy = Instantiate(fx, otherParent);
//
// All components of the new tree get their fields before any Awake runs.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/Asset.h"

class GameObject;
class TemplateAsset;

// A new instance of a template under `parent` (null: a root of the current scene);
// null with a log line when the asset is missing or not a template.
GameObject* Instantiate(const std::shared_ptr<TemplateAsset>& tmpl, GameObject* parent = nullptr);
GameObject* Instantiate(const AssetPtr& tmpl, GameObject* parent = nullptr);
// A copy of a live object with its subtree; references inside the copied tree
// point into the copy, references outside stay as they were.
GameObject* Instantiate(GameObject* live, GameObject* parent = nullptr);

// The template file text of a live object (the inverse of Instantiate).
std::string SaveTemplate(GameObject* live);
