/*
 * Maps file endings to asset kinds and to the loaders registered for them. Two tables are
 * involved: a fixed list decides which endings Match recognises and their kind, and a table filled
 * by Register holds the loaders that Find returns. An ending therefore has to be in both before a
 * file can be matched and loaded.
 */
#include "engine/assets/Asset.h"

#include <map>

const char* AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Template:
            return "Template";
        case AssetKind::Scene:
            return "Scene";
        case AssetKind::Atlas:
            return "Atlas";
        case AssetKind::Texture:
            return "Texture";
        case AssetKind::AnimationClip:
            return "AnimationClip";
        case AssetKind::AudioClip:
            return "AudioClip";
        case AssetKind::Font:
            return "Font";
        case AssetKind::Text:
            return "Text";
        case AssetKind::Material:
            return "Material";
    }
    // Reached for a value outside the enumerators.
    return "?";
}

namespace {
struct Entry {
    AssetKind kind;
    AssetLoader loader;
};
// Filled once at start-up by the layers that own each kind; read-only afterwards.
std::map<std::string, Entry>& Table() {
    static std::map<std::string, Entry> table;
    return table;
}

const std::pair<const char*, AssetKind> kKnownEndings[] = {
    {".prefab.xml", AssetKind::Template},
    {".scene.xml", AssetKind::Scene},
    {".atlas.xml", AssetKind::Atlas},
    {".anim.xml", AssetKind::AnimationClip},
    {".font.xml", AssetKind::Font},
    {".mat.xml", AssetKind::Material},
    {".png", AssetKind::Texture},
    {".wav", AssetKind::AudioClip},
    {".ogg", AssetKind::AudioClip},
    {".ttf", AssetKind::Font},
    {".txt", AssetKind::Text},
    {".xml", AssetKind::Text},
};
}  // namespace

void AssetLoaders::Register(const std::string& ending, AssetKind kind, AssetLoader loader) {
    // Registering an ending again replaces its earlier loader.
    Table()[ending] = Entry{kind, std::move(loader)};
}

bool AssetLoaders::Match(std::string_view fileName, std::string& ending, AssetKind& kind) {
    // Known endings are listed longest first where they overlap (".prefab.xml" before ".xml").
    for (auto& [e, k] : kKnownEndings) {
        std::string_view ev(e);
        // The strict size comparison demands a name before the ending, so a file called just
        // ".png" does not match. The comparison is case-sensitive, and without a match ending and
        // kind are left untouched.
        if (fileName.size() > ev.size() && fileName.substr(fileName.size() - ev.size()) == ev) {
            ending = e;
            kind = k;
            return true;
        }
    }
    return false;
}

const AssetLoader* AssetLoaders::Find(const std::string& ending) {
    auto it = Table().find(ending);
    // Map nodes do not move, so the pointer stays valid when other endings are registered later.
    return it == Table().end() ? nullptr : &it->second.loader;
}

std::vector<std::string> AssetLoaders::Endings(AssetKind kind) {
    std::vector<std::string> out;
    for (auto& [e, k] : kKnownEndings)
        if (k == kind) out.push_back(e);
    return out;
}
