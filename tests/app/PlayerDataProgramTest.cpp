// The player's data through the program, on a data folder that cannot take
// writes: a full disk (a small tmpfs) and a read-only folder (a read-only
// bind mount) show the stored values and tell the player once; a saved game
// the player cannot read is kept until the new game is played. Each runs
// where the machine lets a test make that folder, and is skipped otherwise.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/DataFolderLock.h"
#include "engine/PrefsStore.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/Confined.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using json = nlohmann::json;

// A player's store: high score 4,321, the terms accepted, the tutorials seen.
void MakePlayedStore(const std::string& folder) {
    auto store = PrefsStore::Open(folder + "/prefs.db");
    store->SetString("Option_HighScore", "4321");
    store->SetInt("Option_ServicesPolicy", 1);
    for (const char* page : {"Basic", "Balloon", "Heart", "Lock"})
        store->SetInt(std::string("Option_Prefab_Tutorial_") + page, 1);
    store->Save();
}

int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Every file under `folder` with its bytes.
std::vector<std::pair<std::string, std::string>> Contents(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::ifstream in(entry.path());
        files.emplace_back(entry.path().string(), std::string(std::istreambuf_iterator<char>(in), {}));
    }
    std::sort(files.begin(), files.end());
    return files;
}

class PlayerDataProgramTest : public ::testing::Test {
  protected:
    // Runs the program on `data` until the board has settled, dumping to out/dump.json.
    ProgramResult Play(const std::string& data, const std::string& more = "") {
        const std::string script = out.file("script.txt");
        std::ofstream(script) << "until-settled 20\n" << more << "wait 4\n";
        return RunProgram("--seed 5 --script '" + script + "' --data-dir '" + data + "' --dump '" +
                          DumpPath() + "'");
    }
    std::string DumpPath() const { return out.file("dump.json"); }
    // What the player sees of the stored values: 0 when all is as stored.
    int CheckShowsTheStoredValues(const ProgramResult& r) {
        if (r.status != 0) return 40;
        const json dump = ReadJsonFile(DumpPath());
        if (dump.is_discarded()) return 41;
        if (dump["prefs"]["Option_HighScore"] != "4321") return 42;
        if (dump["game"]["_highScore"] != 4321) return 43;
        if (!dump["popups"].empty()) return 44;  // no terms popup
        if (!dump["tutorials"].empty()) return 45;
        if (Occurrences(r.output, "progress cannot be saved for now") != 1) return 46;  // told once
        return 0;
    }

    TempFolder data, out;
};

}  // namespace

TEST_F(PlayerDataProgramTest, AFullDiskShowsTheStoredValuesAndTellsThePlayerOnce) {
    ProgramResult r;
    const int code = confined::InChild([&] {
        std::string why;
        if (!confined::MountSmallDisk(data.path(), 512 * 1024, why)) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return confined::kSkip;
        }
        MakePlayedStore(data.path());
        if (!confined::FillDisk(data.path())) return 10;
        r = Play(data.path(), "tap 0 0\nuntil-settled 10\n");
        std::fprintf(stderr, "%s", r.output.c_str());
        if (r.output.find("cannot be written") == std::string::npos) return 11;
        if (const int failed = CheckShowsTheStoredValues(r)) return failed;
        // Space comes back: the next start finds what was stored, nothing lost.
        fs::remove(data.file("filler"));
        r = Play(data.path());
        if (r.status != 0 || r.output.find("progress cannot be saved") != std::string::npos) return 12;
        if (ReadJsonFile(DumpPath())["prefs"]["Option_HighScore"] != "4321") return 13;
        return 0;
    });
    if (code == confined::kSkip) GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(code, 0);
}

TEST_F(PlayerDataProgramTest, AReadOnlyFolderIsPlayedWithTheStoredValuesAndNothingWritten) {
    MakePlayedStore(data.path());
    const auto before = Contents(data.path());
    const int code = confined::InChild([&] {
        std::string why;
        if (!confined::MountReadOnly(data.path(), why)) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return confined::kSkip;
        }
        ProgramResult r = Play(data.path(), "tap 0 0\nuntil-settled 10\n");
        std::fprintf(stderr, "%s", r.output.c_str());
        if (const int failed = CheckShowsTheStoredValues(r)) return failed;
        // Another copy holds the folder: this one stays out.
        DataFolderLock running;
        std::string message;
        if (running.Take(data.path(), message) != DataFolderLock::Outcome::Locked) return 20;
        r = Play(data.path());
        if (r.status != 3) return 21;
        return 0;
    });
    if (code == confined::kSkip) GTEST_SKIP() << "no read-only mount can be made here";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Contents(data.path()), before) << "nothing is written in the folder";
}

// A saved game without read rights for the player (the tests drop root's
// rights to be that player): left alone by a start, kept aside once the new
// game has been played.
TEST_F(PlayerDataProgramTest, ASaveThePlayerCannotReadIsKeptUntilTheNewGameIsPlayed) {
    const std::string save = data.file("savedgame.json");
    const std::string text = R"({"version": 1, "score": "4,242 points of a game in progress"})";
    // Folders the unprivileged player may use.
    fs::permissions(data.path(), fs::perms::all);
    fs::permissions(out.path(), fs::perms::all);
    const int code = confined::InChild([&] {
        std::string why;
        if (!confined::LoseRootRights(why)) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return confined::kSkip;
        }
        if (access(AppPath(), X_OK) != 0) {
            std::fprintf(stderr, "an unprivileged user cannot run %s\n", AppPath());
            return confined::kSkip;
        }
        MakePlayedStore(data.path());
        std::ofstream(save) << text;
        fs::permissions(save, fs::perms::none);
        ProgramResult r = Play(data.path());
        std::fprintf(stderr, "%s", r.output.c_str());
        if (r.status != 0) return 10;
        if (r.output.find("Saved game: cannot read it") == std::string::npos) return 11;
        if (fs::exists(save + ".unreadable")) return 12;
        if (ReadJsonFile(DumpPath())["game"]["_accumPlayCount"] != 0) return 13;
        // The new game is played: its save takes the place of the unreadable one.
        r = Play(data.path(), "tap 0 0\nuntil-settled 10\n");
        if (r.status != 0) return 14;
        if (!fs::exists(save + ".unreadable")) return 15;
        if (ReadJsonFile(save)["board"]["counters"]["countedTaps"] != 1) return 16;
        return 0;
    });
    if (code == confined::kSkip)
        GTEST_SKIP() << "the tests cannot run the program as a player without rights";
    ASSERT_EQ(code, 0);
    fs::permissions(save + ".unreadable", fs::perms::owner_read);
    std::ifstream in(save + ".unreadable");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text) << "kept whole";
}
