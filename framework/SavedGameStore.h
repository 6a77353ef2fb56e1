// The file that keeps a game in progress: one JSON document, "savedgame.json"
// in the data folder beside the preferences store.
//
// A write goes to "savedgame.json.tmp", is flushed to the disk and renamed
// over the old file (the folder is flushed too), so a crash or a power cut at
// any moment leaves either the old document or the new one, never a mix. A
// leftover temporary file of an interrupted write is never read; the next
// write replaces it.
//
// WriteInBackground hands that work to the engine's file writer, so that a
// frame only serialises the document; every other call first waits for such
// a write of this store (Drop forgets one not yet started).
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

class SavedGameStore {
  public:
    static constexpr const char* kFileName = "savedgame.json";
    static constexpr const char* kTempSuffix = ".tmp";
    // A saved game is a few kilobytes; anything much larger is not one.
    static constexpr size_t kMaxBytes = 1u << 20;

    // The store in `folder`; an empty folder keeps nothing.
    explicit SavedGameStore(std::string folder);
    // The store in the engine's data folder.
    static SavedGameStore InDataFolder();

    // False, with a warning line, when the document could not be made durable
    // (the old file, if any, is then untouched).
    bool Write(const nlohmann::json& document) const;
    // The same, on the engine's writer thread (at once without an engine);
    // only the latest document still waiting is written. `makeDocument` runs
    // on that thread: it must use only what it holds.
    void WriteInBackground(std::function<nlohmann::json()> makeDocument) const;
    // Returns once a background write of this store has ended.
    void WaitForWrite() const;
    // The stored document; nothing when there is none. A file that cannot be
    // read or is no JSON is logged and removed.
    std::optional<nlohmann::json> Read() const;
    // Removes the saved game (and a leftover temporary file).
    void Drop() const;
    bool Exists() const;

    std::string FilePath() const;

  private:
    std::string _folder;
};
