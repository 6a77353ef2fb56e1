/*
 * Reads, writes and removes one JSON file, keeping direct calls in step with the engine's
 * background file writer. The path is the key that ties the two together: Write and Drop cancel a
 * job waiting for it, while Read and Exists wait for the job to end. With an empty folder nothing
 * is stored or found, and a file that proves unusable in Read is removed, so that it is not tried
 * again.
 */
#include "framework/SavedGameStore.h"

#include <filesystem>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/DurableFileWriter.h"
#include "engine/Engine.h"
#include "engine/FileReader.h"
#include "engine/JsonText.h"

SavedGameStore::SavedGameStore(std::string folder) : _folder(std::move(folder)) {}

SavedGameStore SavedGameStore::InDataFolder() {
    return SavedGameStore(Engine::HasCurrent() ? Application::persistentDataPath() : std::string());
}

std::string SavedGameStore::FilePath() const {
    return _folder.empty() ? std::string() : _folder + "/" + kFileName;
}

bool SavedGameStore::Exists() const {
    WaitForWrite();
    return !_folder.empty() && FileReader::IsRegularFile(FilePath());
}

bool SavedGameStore::Write(const nlohmann::json& document) const {
    if (_folder.empty()) return false;
    const std::string path = FilePath();
    // A background write still waiting would replace this newer document.
    if (Engine::HasCurrent()) Engine::Current().fileWriter().Cancel(path);
    std::string error;
    if (!DurableFileWriter::WriteNow(path, JsonText(document), error)) {
        Debug::LogWarning("Saved game: " + error + "; the game is not saved");
        return false;
    }
    return true;
}

void SavedGameStore::WriteInBackground(std::function<nlohmann::json()> makeDocument) const {
    if (_folder.empty()) return;
    // Without an engine there is no writer thread, so the document is made and written before the
    // call returns.
    if (!Engine::HasCurrent()) {
        Write(makeDocument());
        return;
    }
    Engine::Current().fileWriter().Submit(
        FilePath(), [make = std::move(makeDocument)] { return JsonText(make()); }, "Saved game",
        "the game is not saved");
}

void SavedGameStore::WaitForWrite() const {
    if (!_folder.empty() && Engine::HasCurrent()) Engine::Current().fileWriter().Wait(FilePath());
}

std::optional<nlohmann::json> SavedGameStore::Read() const {
    if (_folder.empty()) return std::nullopt;
    WaitForWrite();
    const std::string path = FilePath();
    // A missing file is the ordinary case of no saved game and gives no warning.
    if (FileReader::IsMissing(path)) return std::nullopt;
    std::string text, error;
    if (!FileReader::Read(path, text, error, kMaxBytes)) {
        Debug::LogWarning("Saved game: " + error + "; it is dropped and a new game starts");
        Drop();
        return std::nullopt;
    }
    // With the last argument false, bad text gives a discarded value instead of throwing.
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        Debug::LogWarning("Saved game: " + path +
                          " is not a JSON document (truncated or damaged); it is dropped and a new "
                          "game starts");
        Drop();
        return std::nullopt;
    }
    return document;
}

void SavedGameStore::Drop() const {
    if (_folder.empty()) return;
    const std::string path = FilePath();
    // Forgets a write not yet started, which would otherwise bring the dropped game back.
    if (Engine::HasCurrent()) Engine::Current().fileWriter().Cancel(path);
    // The error code overload does not throw, and a missing file is no error.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::filesystem::remove(path + kTempSuffix, ec);
}
