#include "framework/SavedGameStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/FileReader.h"
#include "engine/JsonText.h"

namespace {
std::string SystemReason() {
    return std::strerror(errno);
}

// Writes all of `text` to a new file at `path` and flushes it to the disk.
bool WriteDurable(const std::string& path, const std::string& text, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + path + ": " + SystemReason();
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write " + path + ": " + SystemReason();
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        error = "cannot flush " + path + ": " + SystemReason();
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = "cannot close " + path + ": " + SystemReason();
        return false;
    }
    return true;
}

// The rename is durable once the folder's entry is on the disk.
void FlushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

SavedGameStore::SavedGameStore(std::string folder) : _folder(std::move(folder)) {}

SavedGameStore SavedGameStore::InDataFolder() {
    return SavedGameStore(Engine::HasCurrent() ? Application::persistentDataPath() : std::string());
}

std::string SavedGameStore::FilePath() const {
    return _folder.empty() ? std::string() : _folder + "/" + kFileName;
}

bool SavedGameStore::Exists() const {
    return !_folder.empty() && FileReader::IsRegularFile(FilePath());
}

bool SavedGameStore::Write(const nlohmann::json& document) const {
    if (_folder.empty()) return false;
    const std::string path = FilePath();
    const std::string temp = path + kTempSuffix;
    std::string error;
    if (!WriteDurable(temp, JsonText(document), error)) {
        Debug::LogWarning("Saved game: " + error + "; the game is not saved");
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        Debug::LogWarning("Saved game: cannot rename " + temp + " to " + path + ": " + SystemReason() +
                          "; the game is not saved");
        ::unlink(temp.c_str());
        return false;
    }
    FlushFolder(_folder);
    return true;
}

std::optional<nlohmann::json> SavedGameStore::Read() const {
    if (_folder.empty()) return std::nullopt;
    const std::string path = FilePath();
    if (FileReader::IsMissing(path)) return std::nullopt;
    std::string text, error;
    if (!FileReader::Read(path, text, error, kMaxBytes)) {
        Debug::LogWarning("Saved game: " + error + "; it is dropped and a new game starts");
        Drop();
        return std::nullopt;
    }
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
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::filesystem::remove(path + kTempSuffix, ec);
}
