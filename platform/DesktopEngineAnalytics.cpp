/*
 * Appends one JSON line per analytics call to a file. The public calls only choose a kind, a name
 * and params; Append finds the path, adds frame and time, and opens the file anew for each line,
 * so no handle is held between calls. When the folder is missing or the file cannot be opened, the
 * line is dropped with a warning and the caller gets no status.
 */
#include "platform/DesktopEngineAnalytics.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/JsonText.h"

std::string DesktopEngineAnalytics::FilePath() const {
    std::string folder = _folder;
    if (folder.empty() && Engine::HasCurrent()) folder = Application::persistentDataPath();
    // Without this check an empty folder would give a bare file name, and the lines would land in
    // the working directory.
    if (folder.empty()) return "";
    return (std::filesystem::path(folder) / kFileName).string();
}

void DesktopEngineAnalytics::Append(const std::string& kind, const std::string& name,
                                    const nlohmann::json& params) {
    const std::string path = FilePath();
    if (path.empty()) {
        Debug::LogWarning("Analytics: no data folder; event " + name + " dropped");
        return;
    }
    // Calls without params pass {}, which is a null json value; it is written as an empty object
    // so that readers find an object there.
    nlohmann::json line = {
        {"kind", kind}, {"name", name}, {"params", params.is_null() ? nlohmann::json::object() : params}};
    line["frame"] = Engine::HasCurrent() ? Engine::Current().time().frameCount : 0;
    line["time"] = Clock::NowMilliseconds();
    // Append mode keeps earlier lines and creates a missing file, but not a missing folder, which
    // ends in the warning below.
    std::ofstream out(path, std::ios::app);
    if (!out) {
        Debug::LogWarning("Analytics: cannot append to " + path);
        return;
    }
    // Invalid UTF-8 in a value is replaced rather than stopping the write.
    out << JsonText(line) << '\n';
}

void DesktopEngineAnalytics::CustomEvent(const std::string& name, const nlohmann::json& params) {
    Append("event", name, params);
}

void DesktopEngineAnalytics::SetUserId(const std::string& userId) {
    Append("userId", userId, {});
}

void DesktopEngineAnalytics::SetUserGender(Gender gender) {
    // The name field is text for every kind, so the enum's number is written as a string.
    Append("gender", std::to_string(static_cast<int>(gender)), {});
}

void DesktopEngineAnalytics::SetUserBirthYear(int birthYear) {
    Append("birthYear", std::to_string(birthYear), {});
}

void DesktopEngineAnalytics::Transaction(const std::string& productId, double price,
                                         const std::string& currency, const std::string& receipt,
                                         const std::string& signature) {
    // The product id takes the name field; the remaining purchase data goes into params.
    Append("transaction", productId,
           {{"price", price}, {"currency", currency}, {"receipt", receipt}, {"signature", signature}});
}
