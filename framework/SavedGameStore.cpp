/*
 * Reads, replaces and removes the one saved game on disk, and protects an old file that cannot be
 * opened. Both kinds of write pass MayReplace first, which moves such a file aside only on behalf
 * of a played game. The engine's file writer is shared state: readers wait for its pending write
 * of this path, while Write and Drop cancel it, so that an older document cannot land after them.
 * With no current engine a background write runs at once on the calling thread, and with an empty
 * folder reads, writes and drops do nothing.
 */
#include "framework/SavedGameStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/DurableFileWriter.h"
#include "engine/Engine.h"
#include "engine/FileReader.h"
#include "engine/JsonText.h"

namespace {

// Why the file at `path` cannot be opened for reading; empty when it can,
// or when nothing is there.
std::string ReadBlocker(const std::string& path) {
    // O_NONBLOCK keeps the open from hanging when the path is a pipe with no writer; O_CLOEXEC
    // keeps the descriptor out of child processes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
        return "";
    }
    return errno == ENOENT ? "" : std::strerror(errno);
}

bool IsFolder(const std::string& path) {
    // stat follows links, so a link to a folder counts as a folder; when stat fails the answer is
    // false.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// _path is built from _folder, not from the parameter, which has been moved from by then; this
// relies on _folder being declared before _path.
SavedGameStore::SavedGameStore(std::string folder)
    : _folder(std::move(folder)), _path(_folder.empty() ? std::string() : _folder + "/" + kFileName) {}

SavedGameStore SavedGameStore::InDataFolder() {
    // Without an engine there is no data folder to ask for, so the store gets an empty one and
    // keeps nothing.
    return SavedGameStore(Engine::HasCurrent() ? Application::persistentDataPath() : std::string());
}

bool SavedGameStore::Exists() const {
    // A first save may still be on its way to the disk, and the answer has to count it.
    WaitForWrite();
    return !_folder.empty() && FileReader::IsRegularFile(FilePath());
}

bool SavedGameStore::KeepAside(const std::string& why) const {
    const std::string path = FilePath();
    std::string aside = path + kUnreadableSuffix;
    std::error_code ec;
    // Looks for a free name so that rename does not overwrite a file kept earlier: with
    // ".unreadable" taken, the next tries are ".unreadable.2", then ".unreadable.3".
    // symlink_status looks at a link itself, so even a dangling link counts as taken.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n)
        aside = path + kUnreadableSuffix + "." + std::to_string(n);
    // Renaming needs rights on the folder, not on the file, so it can succeed for a file that may
    // not be read.
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        const std::string line = "Saved game: " + path + " cannot be read (" + why + ") nor kept aside as " +
                                 aside + " (" + std::strerror(errno) + "); the game is not saved";
        if (Engine::HasCurrent())
            Engine::Current().fileWriter().ReportFailure(path, line);
        else
            Debug::LogWarning(line);
        return false;
    }
    Debug::LogWarning("Saved game: " + path + " could not be read (" + why + "); it is kept aside as " +
                      aside);
    return true;
}

bool SavedGameStore::MayReplace(bool played) const {
    const std::string why = ReadBlocker(FilePath());
    // Empty for a missing file as well as a readable one. A folder can be opened read-only too, so
    // it is not moved aside here.
    if (why.empty()) return true;
    // The saved game is the player's until the new one has been played.
    return played && KeepAside(why);
}

bool SavedGameStore::Write(const nlohmann::json& document, bool played) const {
    if (_folder.empty()) return false;
    const std::string path = FilePath();
    // A background write still waiting would replace this newer document.
    if (Engine::HasCurrent()) Engine::Current().fileWriter().Cancel(path);
    if (!MayReplace(played)) return false;
    std::string error;
    if (!DurableFileWriter::WriteNow(path, JsonText(document), error)) {
        Debug::LogWarning("Saved game: " + error + "; the game is not saved");
        return false;
    }
    return true;
}

void SavedGameStore::WriteInBackground(std::function<nlohmann::json()> makeDocument, bool played) const {
    // Wraps both steps, so building the document and turning it into text run together, wherever
    // makeText is called.
    WriteTextInBackground([make = std::move(makeDocument)] { return JsonText(make()); }, played);
}

void SavedGameStore::WriteTextInBackground(std::function<std::string()> makeText, bool played) const {
    if (_folder.empty()) return;
    if (!Engine::HasCurrent()) {
        if (!MayReplace(played)) return;
        std::string error;
        if (!DurableFileWriter::WriteNow(FilePath(), makeText(), error))
            Debug::LogWarning("Saved game: " + error + "; the game is not saved");
        return;
    }
    // Decided on the calling thread before the job is queued, so an unreadable file has already
    // left the path when the writer gets the new document.
    if (!MayReplace(played)) return;
    Engine::Current().fileWriter().Submit(FilePath(), std::move(makeText), "Saved game",
                                          "the game is not saved");
}

void SavedGameStore::WaitForWrite() const {
    if (!_folder.empty() && Engine::HasCurrent()) Engine::Current().fileWriter().Wait(FilePath());
}

std::optional<nlohmann::json> SavedGameStore::Read() const {
    if (_folder.empty()) return std::nullopt;
    WaitForWrite();
    const std::string path = FilePath();
    // Having no saved game is a normal start, so it gets no warning.
    if (FileReader::IsMissing(path)) return std::nullopt;
    if (IsFolder(path)) {
        Debug::LogWarning("Saved game: " + path +
                          " is a folder, not a saved game; it is left as it is, and a new game starts "
                          "that cannot be saved while the folder is there");
        return std::nullopt;
    }
    std::string text, error;
    if (!FileReader::Read(path, text, error, kMaxBytes)) {
        // The error text does not tell the cause, so the size is checked again. Only a regular
        // file above 1 << 20 = 1048576 bytes is dropped; after any other failure the file stays.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            static_cast<size_t>(st.st_size) > kMaxBytes) {
            Debug::LogWarning("Saved game: " + error + "; it is dropped and a new game starts");
            Drop();
        } else {
            // The file, not its content, is at fault: it may be readable later.
            Debug::LogWarning("Saved game: cannot read it (" + error +
                              "); it is left as it is and a new game starts, which takes its place once "
                              "it has been played (the old one is then kept aside as " +
                              kFileName + kUnreadableSuffix + ")");
        }
        return std::nullopt;
    }
    // The false makes the parser return a discarded value for bad input instead of throwing. Any
    // valid JSON passes, even a bare number, so the caller must check the document's shape.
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
    // Cancelled before the removal, or a write still waiting would bring the dropped game back.
    if (Engine::HasCurrent()) Engine::Current().fileWriter().Cancel(path);
    std::error_code ec;
    // The error_code overload does not throw, and a temporary file that is not there is no error.
    std::filesystem::remove(path + kTempSuffix, ec);
    if (IsFolder(path)) return;  // not ours to remove
    if (const std::string why = ReadBlocker(path); !why.empty()) {
        KeepAside(why);
        return;
    }
    std::filesystem::remove(path, ec);
}
