/*
 * Turns a request class's registered group and position into a four-digit code, keeping both the
 * numbers and the finished codes on the connector.
 */
#include "network/WWWErrorCode.h"

#include "engine/Format.h"
#include "network/WebConnector.h"

std::string WWWErrorCode::GetErrorCode(const std::string& className) {
    WebConnector* connector = WebConnector::Instance();
    if (!connector) return "0000";
    auto cached = connector->_errorCodeCache.find(className);
    if (cached != connector->_errorCodeCache.end()) return cached->second;
    std::string code = "0000";
    auto it = connector->_errorCodes.find(className);
    // Group 2 and position 3 give "0203"; zero or negative numbers count as no entry.
    if (it != connector->_errorCodes.end() && it->second.group > 0 && it->second.position > 0)
        code = Format("{0:00}{1:00}", it->second.group, it->second.position);
    connector->_errorCodeCache.emplace(className, code);
    return code;
}

void WWWErrorCode::Register(const Table& table) {
    WebConnector* connector = WebConnector::Instance();
    if (!connector) return;
    for (const auto& [name, number] : table) connector->_errorCodes[name] = number;
    // Cached codes, "0000" included, may be outdated by the new entries.
    connector->_errorCodeCache.clear();
}
