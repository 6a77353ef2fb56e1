// What the board asks of the layers above through its feedback: a group
// clear's sound, the end of a running haptic pulse at a tap, and the block and
// effect templates, all through the feedback the host hands in.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardFeedback.h"
#include "engine/GameObject.h"
#include "tests/board/BoardFixture.h"

namespace {

// Records every call and answers with the built-in tree, as the default does.
class RecordingFeedback : public BoardFeedback {
  public:
    void PlayGroupClearSound(int variant) override { sounds.push_back(variant); }
    void CancelHaptics() override { ++cancels; }
    std::shared_ptr<TemplateAsset> FindTemplate(const std::string& folder, const std::string& name) override {
        lookups.push_back(folder + name);
        return BoardFeedback::FindTemplate(folder, name);
    }
    GameObject* InstantiateEffect(const std::shared_ptr<TemplateAsset>& tmpl, GameObject* parent) override {
        GameObject* fx = BoardFeedback::InstantiateEffect(tmpl, parent);
        if (fx) effects.push_back(fx->name());
        return fx;
    }
    std::vector<int> sounds;
    int cancels = 0;
    std::vector<std::string> lookups;
    std::vector<std::string> effects;
};

class BoardFeedbackTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        feedback = rec;
        StartPlay();
    }
    bool Looked(const std::string& path) const {
        return std::find(rec->lookups.begin(), rec->lookups.end(), path) != rec->lookups.end();
    }
    std::shared_ptr<RecordingFeedback> rec = std::make_shared<RecordingFeedback>();
};

TEST_F(BoardFeedbackTest, TheBlockTemplateIsLookedUpThroughTheFeedbackAndTheBlocksHaveTheirViews) {
    EXPECT_TRUE(Looked("InGame/Block/Prefab_BlockItem"));
    SetLayout(Checkerboard());
    ASSERT_NE(At(0, 0), nullptr);
    EXPECT_TRUE(At(0, 0)->_view.bound()) << "made from the template, not bare";
}

TEST_F(BoardFeedbackTest, AGroupClearPlaysOneClearSoundAndItsEffectsComeThroughTheFeedback) {
    // A big red square at the bottom left, linked to the small red above it.
    SetLayout(
        {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "RBGBGBGB", "RRBGBGBG", "RRGBGBGB"});
    ASSERT_EQ(Anchors(), (std::vector<int>{0}));
    board->OnTouchBlock(0);
    ASSERT_TRUE(board->lastResult().accepted);
    ASSERT_EQ(rec->sounds.size(), 1u);
    EXPECT_GE(rec->sounds[0], 1);
    EXPECT_LE(rec->sounds[0], BoardFeedback::kGroupClearSounds);
    EXPECT_EQ(rec->cancels, 1) << "a tap the board takes stops a running pulse";
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(rec->sounds.size(), 1u) << "the falls and refills after it are silent";
    EXPECT_FALSE(rec->effects.empty());
    for (const std::string& name : rec->effects) EXPECT_TRUE(Looked("InGame/Fx/" + name)) << name;
}

TEST_F(BoardFeedbackTest, ASmallTapAndTheMergeItBringsPlayNoClearSound) {
    // The layout of the merge test: the tap lets a green fall into a square of greens.
    SetLayout(
        {"GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "BGBGBGBG", "GBBGBGBG", "RGGBGBGB", "GGBGBGBG"});
    ASSERT_TRUE(Anchors().empty());
    board->OnTouchBlock(1);
    ASSERT_TRUE(board->lastResult().accepted);
    EXPECT_EQ(rec->cancels, 1);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(Anchors(), (std::vector<int>{0})) << "the square merged";
    EXPECT_TRUE(rec->sounds.empty());
}

TEST_F(BoardFeedbackTest, ATapTheBoardRefusesLeavesTheFeedbackAlone) {
    SetLayout(Checkerboard());
    firstSettleAnswered = false;
    board->OnTouchBlock(0);
    EXPECT_EQ(rec->cancels, 0);
    EXPECT_TRUE(rec->sounds.empty());
}

}  // namespace
