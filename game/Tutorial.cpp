#include "game/Tutorial.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "framework/Option.h"

const char* Tutorial::Name(eTutorial tutorial) {
    switch (tutorial) {
        case eTutorial::Prefab_Tutorial_Basic: return "Prefab_Tutorial_Basic";
        case eTutorial::Prefab_Tutorial_Balloon: return "Prefab_Tutorial_Balloon";
        case eTutorial::Prefab_Tutorial_Heart: return "Prefab_Tutorial_Heart";
        case eTutorial::Prefab_Tutorial_Lock: return "Prefab_Tutorial_Lock";
    }
    return "";
}

Tutorial* Tutorial::Instance() {
    GameObject* root = GameObject::FindRoot("Root");
    GameObject* layer = root ? root->Find("Tutorial") : GameObject::FindRoot("Tutorial");
    if (layer && !layer->IsDestroyed())
        if (Tutorial* t = layer->GetComponent<Tutorial>()) return t;
    layer = GameObject::Create("Tutorial", root);
    return layer->AddComponent<Tutorial>();
}

bool Tutorial::IsClear(eTutorial tutorial) { return Option::GetOption(std::string_view(Name(tutorial)), 0) == 1; }

bool Tutorial::Show(eTutorial tutorial) {
    ++requestCount[static_cast<int>(tutorial) & 3];
    if (!shows.empty()) return false;
    if (IsClear(tutorial)) return false;
    // The page templates come with the resource manager; until then no page loads.
    return false;
}
