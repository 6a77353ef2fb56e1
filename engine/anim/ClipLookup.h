// Finds animation clips named by resource path ("InGame/Fx/Combo_Show") for
// components whose clip lists come from template files. The asset database
// installs its lookup at start-up; without one, clips are read from the
// built-in tree (<assetsDir>/<path>.anim.xml). A documented process-wide hook,
// set once on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

class AnimationClip;

class ClipLookup {
public:
    using Function = std::function<std::shared_ptr<AnimationClip>(const std::string& path)>;
    static void Install(Function lookup);
    // Null, with an error line, when there is no such clip.
    static std::shared_ptr<AnimationClip> Find(const std::string& path);
};
