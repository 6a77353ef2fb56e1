// The scene's "Root" object under "UI Root", where the per-scene services
// (popups, message boxes, instant messages, hidden input) live.
#pragma once

class GameObject;

class SceneRoot {
  public:
    // The current scene's root; null when the scene has none.
    static GameObject* Find();
    // The same, made when missing (under "UI Root" when there is one).
    static GameObject* Get();
    // A child of the root by name, made empty when missing.
    static GameObject* GetChild(const char* name);
    static GameObject* FindChild(const char* name);
};
