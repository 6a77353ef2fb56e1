/*
 * Turns a scene's XML asset into objects in two steps: Prepare looks the asset up and returns a
 * function, and calling that function hands the top-level Object nodes to ObjectTreeBuilder.
 */
#include "engine/SceneFile.h"

#include "engine/Debug.h"
#include "engine/ObjectTreeBuilder.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneAsset.h"

std::function<void()> SceneFile::Prepare(const std::string& name) {
    const std::string path = std::string(kFolder) + name;
    auto scene = AssetCast<SceneAsset>(AssetDatabase::Current().TryLoad(path, AssetKind::Scene));
    if (!scene) {
        Debug::LogError("Scene file not found: " + path + ".scene.xml");
        return {};
    }
    // The scene is captured by value, so the function can be called after Prepare has returned.
    return [scene, path] {
        std::vector<pugi::xml_node> roots;
        for (pugi::xml_node node : scene->root().children("Object")) roots.push_back(node);
        ObjectTreeBuilder::Build(roots, nullptr, path + ".scene.xml", true);
    };
}

bool SceneFile::Build(const std::string& name) {
    std::function<void()> build = Prepare(name);
    if (build) build();
    return static_cast<bool>(build);
}
