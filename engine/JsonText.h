// JSON text of a document that may hold outside text (settings, product
// ids, preferences, names): bytes that are not valid UTF-8 are replaced
// with U+FFFD instead of making the writer throw.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

inline std::string JsonText(const nlohmann::json& document, int indent = -1) {
    return document.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}
