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
//
// A saved game that cannot be read (its rights, a broken link: the file, not
// its content) is left as it is: a new game starts, and only once that game
// has been played does its save take the old one's place, which is then kept
// aside as "savedgame.json.unreadable". A folder where the file should be is
// left too: saves fail, and the file writer says what blocks them.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

class SavedGameStore {
  public:
    static constexpr const char* kFileName = "savedgame.json";
    static constexpr const char* kTempSuffix = ".tmp";
    static constexpr const char* kUnreadableSuffix = ".unreadable";
    // A saved game is a few kilobytes; anything much larger is not one.
    static constexpr size_t kMaxBytes = 1u << 20;

    // The store in `folder`; an empty folder keeps nothing.
    explicit SavedGameStore(std::string folder);
    // The store in the engine's data folder.
    static SavedGameStore InDataFolder();

    // False, with a warning line, when the document could not be made durable
    // (the old file, if any, is then untouched). `played`: the document's game
    // has been played (a settle after the player's tap); only such a game
    // takes the place of a saved game that cannot be read.
    bool Write(const nlohmann::json& document, bool played) const;
    // The same, on the engine's writer thread (at once without an engine);
    // only the latest document still waiting is written. `makeDocument` runs
    // on that thread: it must use only what it holds.
    void WriteInBackground(std::function<nlohmann::json()> makeDocument, bool played) const;
    // The same with the document's text made on the writer thread.
    void WriteTextInBackground(std::function<std::string()> makeText, bool played) const;
    // Returns once a background write of this store has ended.
    void WaitForWrite() const;
    // The stored document; nothing when there is none. A file that is no
    // JSON (or far too large to be a save) is logged and removed; one that
    // cannot be read, or a folder, is logged and left.
    std::optional<nlohmann::json> Read() const;
    // Removes the saved game (and a leftover temporary file); one that cannot
    // be read is kept aside instead, a folder left.
    void Drop() const;
    bool Exists() const;

    const std::string& FilePath() const { return _path; }

  private:
    // Whether a write may replace the file: true when it can be read (or is
    // not there); else, for a played game, after keeping it aside.
    bool MayReplace(bool played) const;
    bool KeepAside(const std::string& why) const;

    std::string _folder;
    std::string _path;  // of the saved game; empty with no folder
};
