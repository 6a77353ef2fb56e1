#include "engine/SceneFile.h"

#include "engine/Debug.h"
#include "engine/ObjectTreeBuilder.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneAsset.h"

bool SceneFile::Exists(const std::string& name) {
    const bool found = AssetDatabase::Current().Exists(std::string(kFolder) + name, AssetKind::Scene);
    if (!found) Debug::LogError("Scene file not found: " + std::string(kFolder) + name + ".scene.xml");
    return found;
}

bool SceneFile::Build(const std::string& name) {
    const std::string path = std::string(kFolder) + name;
    auto scene = AssetCast<SceneAsset>(AssetDatabase::Current().TryLoad(path, AssetKind::Scene));
    if (!scene) {
        Debug::LogError("Scene file not found: " + path + ".scene.xml");
        return false;
    }
    std::vector<pugi::xml_node> roots;
    for (pugi::xml_node node : scene->root().children("Object")) roots.push_back(node);
    ObjectTreeBuilder::Build(roots, nullptr, path + ".scene.xml", true);
    return true;
}
