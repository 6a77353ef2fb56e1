// The saved game through the program and its scenario driver: a seeded game
// that is quit and started again on the same data folder continues exactly as
// the same game played without stopping.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace {

using json = nlohmann::json;

const char* const kFirstStart =
    "pref Option_ServicesPolicy int 1\n"
    "pref Option_Prefab_Tutorial_Basic int 1\n"
    "pref Option_Prefab_Tutorial_Balloon int 1\n"
    "pref Option_Prefab_Tutorial_Heart int 1\n"
    "pref Option_Prefab_Tutorial_Lock int 1\n"
    "until-settled 20\n";

// The game's own parts of a dump (frames, time, sounds and events differ between runs).
json GamePart(const json& dump) {
    return {{"board", dump["board"]},
            {"queue", dump["queue"]},
            {"collector", dump["collector"]},
            {"game", dump["game"]},
            {"ui", dump["ui"]}};
}

// Taps for the board of `dump`: a big block, a small block and a star when there are.
std::string TapsFor(const json& dump) {
    std::string big, small, star;
    for (const json& c : dump["board"]["cells"]) {
        if (c["type"].is_null() || !c["active"].get<bool>() || c["ice"].get<int>() > 0) continue;
        const std::string at = "tap " + std::to_string(c["row"].get<int>()) + " " +
                               std::to_string(c["col"].get<int>()) + "\nuntil-settled 10\nwait 2\n";
        if (c["type"] == "Normal" && c["isBig"].get<bool>() && big.empty()) big = at;
        if (c["type"] == "Normal" && !c["isBig"].get<bool>() && c["bigLink"] == "None" && small.empty())
            small = at;
        if (c["type"] == "Star" && !c["isBig"].get<bool>() && star.empty()) star = at;
    }
    return big + small + star;
}

class SavedGameProgramTest : public ::testing::Test {
  protected:
    // Runs `script` on the data folder `folder` with seed 7; the last dump goes to `dumpFile`.
    ProgramResult Run(const std::string& folder, const std::string& script, const std::string& dumpFile) {
        std::filesystem::create_directories(dir.file(folder));
        const std::string scriptFile = dir.file(folder + "-" + std::to_string(++_runs) + ".txt");
        std::ofstream(scriptFile) << script;
        return RunProgram("--seed 7 --script '" + scriptFile + "' --data-dir '" + dir.file(folder) +
                          "' --dump '" + dir.file(dumpFile) + "'");
    }
    json Dump(const std::string& file) { return ReadJsonFile(dir.file(file)); }

    TempFolder dir;

  private:
    int _runs = 0;
};

TEST_F(SavedGameProgramTest, QuitAndStartAgainContinuesAsIfTheGameNeverStopped) {
    // First start: the board fills, the program quits.
    ProgramResult r = Run("a", kFirstStart, "a0.json");
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(std::filesystem::exists(dir.file("a/savedgame.json")));
    const json a0 = Dump("a0.json");
    const std::string taps1 = TapsFor(a0);
    ASSERT_NE(taps1.find("tap"), std::string::npos);

    // Second start on the same folder: the same board, then a few taps, quit.
    r = Run("a", "until-settled 20\ndump " + dir.file("a1.json") + "\n" + taps1, "a2.json");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Saved game: resuming the game"), std::string::npos) << r.output;
    EXPECT_EQ(GamePart(Dump("a1.json")), GamePart(a0));
    const json a2 = Dump("a2.json");
    EXPECT_GT(a2["game"]["_accumPlayCount"].get<int>(), 0);
    EXPECT_GT(a2["game"]["_score"].get<int>(), 0);  // a big block's group was cleared
    const std::string taps2 = TapsFor(a2);

    // Third start: the game after those taps, then more taps.
    r = Run("a", "until-settled 20\ndump " + dir.file("a3.json") + "\n" + taps2, "a4.json");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(GamePart(Dump("a3.json")), GamePart(a2));

    // The same game in one run that never stops.
    r = Run("b", std::string(kFirstStart) + taps1 + "dump " + dir.file("b2.json") + "\n" + taps2, "b4.json");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(GamePart(Dump("b2.json")), GamePart(a2));
    const json a4 = Dump("a4.json");
    EXPECT_EQ(GamePart(Dump("b4.json")), GamePart(a4));
    EXPECT_GT(a4["game"]["_accumPlayCount"].get<int>(), a2["game"]["_accumPlayCount"].get<int>());
}

}  // namespace
