// The server replays games with the tuning values it reads from the Game
// scene's GameFactor itself (it links no engine); it must read them as the
// game does, or every honest replay would be refused for its tuning hash.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "TuningFile.h"
#include "tests/support/TempFolder.h"
#include "tools/quadrop-sim/CoreSimGame.h"
#include "tools/quadrop-sim/SceneFactor.h"
#include "tools/quadrop-sim/SimGame.h"

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

TEST(ServerTuningTest, TheServerReadsTheGameSceneAsTheGameDoes) {
    TempFolder dir;
    // The scene as shipped, and one with values of every kind changed.
    std::string changed = Slurp(SceneFactor::DefaultScene());
    Replace(changed, "_scoreBigBlock=\"10\"", "_scoreBigBlock=\"12\"");
    Replace(changed, "_scorePlayCountMultipleStepValue=\"0.4\"", "_scorePlayCountMultipleStepValue=\"0.35\"");
    Replace(changed, "_level3RateColor=\"0.34,0.33,0.33\"", "_level3RateColor=\"0.3,0.3,0.4\"");
    Replace(changed, "_level1BlockCollectorCount=\"50\"", "_level1BlockCollectorCount=\"40\"");
    const std::string changedFile = dir.file("Game.scene.xml");
    std::ofstream(changedFile) << changed;

    std::string shippedHash;
    for (const std::string& file : {SceneFactor::DefaultScene(), changedFile}) {
        SimGame holder{SimSettings{}};
        std::string error;
        ASSERT_TRUE(SceneFactor::Load(file, holder.factor(), error)) << error;
        const CoreTuning game = CoreSimGame::TuningOf(holder.factor());
        CoreTuning server;
        ASSERT_TRUE(TuningFile::Load(file, server, error)) << error;
        EXPECT_EQ(server.CanonicalText(), game.CanonicalText()) << file;
        EXPECT_EQ(server.Hash(), game.Hash()) << file;
        if (shippedHash.empty())
            shippedHash = server.Hash();
        else
            EXPECT_NE(server.Hash(), shippedHash) << "a changed value changes the hash";
    }
}

}  // namespace
