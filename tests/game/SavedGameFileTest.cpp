// The saved game's file when the system, not its content, is at fault: a file
// the player cannot read is left alone and only replaced (and kept aside)
// once the new game has been played; a folder in its place blocks every save,
// and the player is told once, as for a failed preferences save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/InstanceMsg.h"
#include "framework/SavedGameStore.h"
#include "tests/game/OfferFixture.h"
#include "tests/support/LogCapture.h"
#include "toolkit/UILabel.h"

namespace fs = std::filesystem;

namespace {

using json = nlohmann::json;

constexpr const char* kCannotSave = "Progress cannot be saved right now";

class SavedGameFileTest : public OfferFixture {
  protected:
    std::string SavePath() const {
        SavedGameStore::InDataFolder().WaitForWrite();
        return app.dataDir().file(SavedGameStore::kFileName);
    }
    std::string Aside() const { return SavePath() + SavedGameStore::kUnreadableSuffix; }
    void TapSmallAndSettle() {
        const int index = FindSmallNormalBlock();
        ASSERT_GE(index, 0);
        TapCell(index);
        ASSERT_TRUE(StepUntilSettled());
        app.Step(2);
    }
    // The writer's thread has finished the last save, and a frame has passed for its outcome.
    void WritesDone() {
        SavedGameStore::InDataFolder().WaitForWrite();
        app.Step(1);
    }
    int AccumPlays() const { return Data() ? Data()->_accumPlayCount : -1; }
    // The instant messages on screen that say progress cannot be saved.
    int CannotSaveShown() const {
        InstanceMsg* messages = InstanceMsg::Find();
        if (!messages) return 0;
        std::vector<UILabel*> labels;
        messages->gameObject()->GetComponentsInChildren(labels);
        int n = 0;
        for (UILabel* label : labels) n += label->text() == kCannotSave;
        return n;
    }
};

// What makes a saved game unreadable: a link that loops (no one can open it,
// root included) and a file without read rights (root reads it anyway).
struct Unreadable {
    const char* name;
    std::function<bool(const std::string&)> make;  // false: cannot be made here
};

const Unreadable kUnreadable[] = {
    {"link that loops",
     [](const std::string& path) {
         fs::create_symlink(fs::path(path).filename(), path);
         return true;
     }},
    {"no read rights",
     [](const std::string& path) {
         std::ofstream(path) << R"({"version": 1, "a game": "with 4,242 points"})";
         fs::permissions(path, fs::perms::none);
         return geteuid() != 0;
     }},
};

// The file at `path` itself (not what a link names): which one it is.
struct Identity {
    ino_t inode = 0;
    off_t size = -1;
    bool operator==(const Identity&) const = default;
};
Identity IdentityOf(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return {};
    return {st.st_ino, st.st_size};
}

json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
}

}  // namespace

TEST_F(SavedGameFileTest, AnUnreadableSaveIsLeftUntilTheNewGameIsPlayedThenKeptAside) {
    for (const Unreadable& u : kUnreadable) {
        SCOPED_TRACE(u.name);
        fs::create_directories(app.dataDir().path());
        const std::string path = app.dataDir().file(SavedGameStore::kFileName);
        if (!u.make(path)) {
            std::printf("[ SKIPPED  ] %s: rights do not stop root from reading\n", u.name);
            fs::remove(path);
            continue;
        }
        const Identity unreadable = IdentityOf(path);
        LogCapture log;
        ASSERT_TRUE(StartAndSettle());
        EXPECT_TRUE(log.Contains("Saved game: cannot read it")) << "the log says why";
        EXPECT_TRUE(log.Contains("it is left as it is and a new game starts"));
        EXPECT_EQ(AccumPlays(), 0) << "a new game";

        // The first fill's save and going to the background do not replace it.
        app.engine().SetPaused(true);
        app.engine().SetPaused(false);
        app.Step(2);
        EXPECT_EQ(IdentityOf(SavePath()), unreadable) << "the unreadable save is left as it is";
        EXPECT_FALSE(fs::exists(fs::symlink_status(Aside())));

        // A settle of the player's own play: the new game takes its place.
        TapSmallAndSettle();
        EXPECT_EQ(IdentityOf(Aside()), unreadable) << "kept aside whole";
        const json saved = ReadJson(SavePath());
        ASSERT_FALSE(saved.is_discarded());
        EXPECT_EQ(saved["board"]["counters"]["countedTaps"], 1);
        EXPECT_EQ(CannotSaveShown(), 0) << "nothing failed to be saved";
        fs::remove(Aside());
        SavedGameStore::InDataFolder().Drop();
    }
}

// The player starts a new game (or the game ends) before playing: the
// unreadable save is kept aside, never deleted.
TEST_F(SavedGameFileTest, ANewGameBeforePlayingKeepsTheUnreadableSaveAside) {
    fs::create_directories(app.dataDir().path());
    const std::string path = app.dataDir().file(SavedGameStore::kFileName);
    kUnreadable[0].make(path);
    ASSERT_TRUE(StartAndSettle());
    GameScene::DropSavedGame();
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Aside()))) << "kept aside, not deleted";
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
}

TEST_F(SavedGameFileTest, AFolderWhereTheSaveShouldBeIsNamedInTheLogAndThePlayerIsToldOnce) {
    const std::string path = app.dataDir().file(SavedGameStore::kFileName);
    fs::create_directories(path);
    std::ofstream(path + "/notes.txt") << "the player's";
    LogCapture log;
    ASSERT_TRUE(StartAndSettle());
    EXPECT_TRUE(log.Contains("is a folder, not a saved game; it is left as it is"));
    EXPECT_FALSE(log.Contains("dropped"));

    TapSmallAndSettle();
    WritesDone();
    EXPECT_TRUE(log.Contains(path + " is a folder, which blocks the file"))
        << "the log says what blocks the save";
    EXPECT_EQ(CannotSaveShown(), 1) << "the same message as a failed preferences save";
    TapSmallAndSettle();
    app.engine().SetPaused(true);
    app.engine().SetPaused(false);
    WritesDone();
    int told = 0, blocked = 0;
    for (const LogCapture::Line& line : log.lines) {
        told += line.text.find("progress cannot be saved for now") != std::string::npos;
        blocked += line.text.find("which blocks the file") != std::string::npos;
    }
    EXPECT_EQ(told, 1) << "told once";
    EXPECT_EQ(blocked, 1) << "the same failure is logged once";
    EXPECT_TRUE(fs::is_regular_file(path + "/notes.txt")) << "the folder is left as it is";

    // The folder goes: the next save is written.
    fs::remove_all(path);
    TapSmallAndSettle();
    EXPECT_TRUE(fs::is_regular_file(SavePath()));
}
