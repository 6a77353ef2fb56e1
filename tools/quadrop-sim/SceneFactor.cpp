/*
 * Fills a GameFactor from a scene file: the XML is parsed, the first matching component is found
 * by XPath, and the factor reads its own fields from that node. On failure the factor is left
 * untouched.
 */
#include "tools/quadrop-sim/SceneFactor.h"

#include <pugixml.hpp>

#include "board/GameFactor.h"
#include "engine/ObjectTree.h"
#include "engine/XmlFieldReader.h"

#ifndef QD_SOURCE_DIR
// Without a source directory from the build, the default scene is looked up relative to the
// working directory.
#define QD_SOURCE_DIR "."
#endif

std::string SceneFactor::DefaultScene() {
    return std::string(QD_SOURCE_DIR) + "/assets/Scenes/Game.scene.xml";
}

bool SceneFactor::Load(const std::string& sceneFile, GameFactor& factor, std::string& error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(sceneFile.c_str());
    if (!parsed) {
        error = "cannot read the scene " + sceneFile + ": " + parsed.description();
        return false;
    }
    const pugi::xpath_node found =
        doc.select_node("//Object[@name='GameFactor']/Component[@type='GameFactor']");
    if (!found) {
        error = "the scene " + sceneFile + " has no GameFactor object";
        return false;
    }
    ObjectTreeContext context;
    context.source = sceneFile;
    XmlFieldReader reader(found.node(), context);
    factor.Serialize(reader);
    return true;
}
