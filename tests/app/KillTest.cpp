// The game killed with SIGKILL at random moments of a scripted game, 20
// times: the store opens afterwards, nothing is moved aside, and it holds
// every value the game had saved before the kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <variant>

#include "engine/PrefsStore.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Each round forks the program on a script, lets it run for a random time, kills it and then reads
// two things it left behind: the last complete dump and the preference store. The dump is the
// lower limit of what the store must hold, since a dump lists only values already saved. Data
// folders differ per round, while the script and the dump files share one folder, so old dumps are
// cleared before each start.
constexpr int kKills = 20;
constexpr int kTaps = 60;

// Terms agreed and the first page closed, then taps over the board, each
// followed by a dump of the preferences as saved (every write is flushed at once).
std::string Script(const std::string& dir) {
    std::string s =
        "pref Option_Prefab_Tutorial_Balloon int 1\n"
        "pref Option_Prefab_Tutorial_Heart int 1\n"
        "pref Option_Prefab_Tutorial_Lock int 1\n"
        "wait 0.5\npress Agree1/cb\npress Agree2/cb\nwait 0.5\npress Close\npress Close\n"
        "until-settled 20\n";
    for (int i = 0; i < kTaps; ++i) {
        // 37 is odd, so the multiples stay distinct modulo 64 and the 60 taps land on 60 different
        // cells; i = 2 gives 74 % 64 = 10, column 2, row 1.
        const int cell = i * 37 % 64;
        s += "tap " + std::to_string(cell % 8) + " " + std::to_string(cell / 8) + "\nuntil-settled 5\n";
        s += "dump " + dir + "/dump" + std::to_string(i) + ".json\n";
    }
    return s;
}

// The last dump that was written whole before the kill.
nlohmann::json LastWholeDump(const std::string& dir) {
    // Newest first, because the kill may cut the latest file short: parsing without exceptions
    // marks such a file as discarded, and the search falls back to the one before. Null means that
    // no dump was completed.
    for (int i = kTaps - 1; i >= 0; --i) {
        std::ifstream in(dir + "/dump" + std::to_string(i) + ".json");
        if (!in) continue;
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_discarded() && j.contains("prefs")) return j;
    }
    return nlohmann::json();
}

bool SameValue(const nlohmann::json& dumped, const PrefValue& stored) {
    if (const int32_t* i = std::get_if<int32_t>(&stored)) return dumped.is_number_integer() && dumped == *i;
    // The dumped number is narrowed to float before comparing, as JSON holds it as a double.
    if (const float* f = std::get_if<float>(&stored)) return dumped.is_number() && dumped.get<float>() == *f;
    return dumped.is_string() && dumped == std::get<std::string>(stored);
}

}  // namespace

TEST(KillTest, StoreKeepsEverySavedValueAcrossTwentyKills) {
    std::random_device seed;
    std::mt19937 random(seed());
    TempFolder root;
    { std::ofstream(root.file("script.txt")) << Script(root.path()); }
    int withDump = 0;
    for (int round = 0; round < kKills; ++round) {
        const std::string data = root.file("data" + std::to_string(round));
        // A dump left from the previous round would be compared with this round's new store.
        for (int i = 0; i < kTaps; ++i) fs::remove(root.file("dump" + std::to_string(i) + ".json"));
        const int delayMs = std::uniform_int_distribution<int>(100, 2500)(random);
        SCOPED_TRACE("kill " + std::to_string(round) + " after " + std::to_string(delayMs) + " ms");

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string script = root.file("script.txt");
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execl(AppPath(), AppPath(), "--seed", "7", "--script", script.c_str(), "--data-dir", data.c_str(),
                  static_cast<char*>(nullptr));
            // Reached only if execl fails; _exit leaves without running the test process's exit
            // handlers in the child.
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure the process is gone before its files are read.
        waitpid(child, &status, 0);

        const nlohmann::json dump = LastWholeDump(root.path());
        if (!fs::exists(data + "/prefs.db")) {
            EXPECT_TRUE(dump.is_null()) << "a dump was written, so the store existed";
            continue;
        }
        sqlite3* db = nullptr;
        // Checked through plain SQLite before PrefsStore opens the file, so the verdict is on what
        // the kill left.
        ASSERT_EQ(sqlite3_open_v2((data + "/prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        char* check = nullptr;
        std::string result;
        // A sound database answers with the single row "ok"; if the query fails, result stays
        // empty and the comparison fails.
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0] ? values[0] : "";
                return 0;
            },
            &result, &check);
        sqlite3_free(check);
        sqlite3_close(db);
        EXPECT_EQ(result, "ok");

        auto store = PrefsStore::Open(data + "/prefs.db");
        EXPECT_TRUE(store->IsPersistent());
        for (const auto& entry : fs::directory_iterator(data))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos);
        if (dump.is_null()) continue;
        ++withDump;
        for (const auto& [key, value] : dump["prefs"].items()) {
            // Every dumped key must be present; only the groups below have their values compared
            // too.
            const std::optional<PrefValue> stored = store->Get(key);
            ASSERT_TRUE(stored.has_value()) << key << " was saved before the kill";
            // Values change after the last dump only through later saves of the game;
            // the counters only grow.
            if (key == "Option_HighScore" || key == "Option_GameCount") {
                EXPECT_GE(std::stoll(std::holds_alternative<int32_t>(*stored)
                                         ? std::to_string(std::get<int32_t>(*stored))
                                         : std::get<std::string>(*stored)),
                          std::stoll(value.is_string() ? value.get<std::string>() : value.dump()))
                    << key;
            } else if (key.rfind("Option_ServicesPolicy", 0) == 0 || key.rfind("Tutorial_", 0) == 0) {
                EXPECT_TRUE(SameValue(value, *stored)) << key << ": " << value.dump();
            }
        }
    }
    // Rounds without a dump skip the value checks, so at least one must have reached them.
    EXPECT_GT(withDump, 0) << "some kills came after the game had saved";
}
