/*
 * Resolves a clip path through the installed function or, when none is set, by parsing a file
 * under the assets folder. Find is the entry point for both ways and logs an error when either
 * yields null.
 */
#include "engine/anim/ClipLookup.h"

#include <fstream>
#include <iterator>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/anim/AnimationClip.h"

namespace {
// A function-local static is built on first use, so Install works even during static
// initialisation.
ClipLookup::Function& Installed() {
    static ClipLookup::Function lookup;
    return lookup;
}

std::shared_ptr<AnimationClip> FromBuiltinTree(const std::string& path) {
    if (!Engine::HasCurrent()) return nullptr;
    std::ifstream in(Application::assetsPath() + "/" + path + ".anim.xml", std::ios::binary);
    if (!in) return nullptr;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t slash = path.rfind('/');
    auto clip = AnimationClip::Parse(text, slash == std::string::npos ? path : path.substr(slash + 1));
    // The identity gets the full path, while the name stays whatever Parse left on the clip.
    if (clip) clip->SetIdentity(path, clip->name());
    return clip;
}
}  // namespace

void ClipLookup::Install(Function lookup) { Installed() = std::move(lookup); }

std::shared_ptr<AnimationClip> ClipLookup::Find(const std::string& path) {
    // An installed function replaces the built-in tree entirely; a null from it is not retried
    // there. Built-in clips are parsed anew on each call.
    auto clip = Installed() ? Installed()(path) : FromBuiltinTree(path);
    if (!clip) Debug::LogError("AnimationClip " + path + " not found");
    return clip;
}
