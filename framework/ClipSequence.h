// Plays one clip of an object's animation through an animation sequence and
// then runs `done`; when the object has no such clip, `done` runs at once, so
// a popup whose shared clips are missing still opens and closes.
#pragma once

#include <functional>
#include <string>

class GameObject;

class ClipSequence {
  public:
    static bool HasClip(GameObject* target, const std::string& clipName);
    // Replaces any sequence still running on `target`.
    static void Play(GameObject* target, const std::string& clipName, std::function<void()> done);
};
