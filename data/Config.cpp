/*
 * Turns setting documents into string maps and answers lookups from them. The three Init methods
 * share one parser and differ only in the attribute that holds the key and the map they fill.
 */
#include "data/Config.h"

#include <pugixml.hpp>

#include "framework/base/Log.h"

void Config::Parse(const std::string& text, const char* keyAttribute,
                   std::map<std::string, std::string>& into) {
    // Cleared before parsing, so text that fails to parse leaves no settings of the earlier
    // document behind.
    into.clear();
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (!result) {
        Log::Warning(std::string("Config: the document could not be read: ") + result.description());
        return;
    }
    // Without a Root element first() gives a null node, which has no children, so the map stays
    // empty.
    for (pugi::xml_node node : doc.select_nodes("/Root").first().node().children()) {
        if (node.type() != pugi::node_element) continue;
        // A repeated key keeps its first value, as an add to a dictionary would.
        into.emplace(node.attribute(keyAttribute).as_string(""), node.attribute("Value").as_string(""));
    }
}

void Config::InitEnvironmentConfig(const std::string& text) {
    Parse(text, "Environment", _dicEnvironmentConfig);
}

void Config::InitConnectConfig(const std::string& text) {
    Parse(text, "Name", _dicConnectConfig);
}

void Config::InitParticialConnectConfig(const std::string& text) {
    Parse(text, "Name", _dicParticialConnectConfig);
}

std::string Config::GetEnvironmentConfig(const std::string& key) {
    auto it = _dicEnvironmentConfig.find(key);
    return it == _dicEnvironmentConfig.end() ? "" : it->second;
}

std::string Config::GetConnectConfig(const std::string& key) {
    // The test is for the key, not the text, so a partial entry with an empty value still wins.
    if (auto it = _dicParticialConnectConfig.find(key); it != _dicParticialConnectConfig.end())
        return it->second;
    auto it = _dicConnectConfig.find(key);
    return it == _dicConnectConfig.end() ? "" : it->second;
}
