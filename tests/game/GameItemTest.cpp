// Item buttons and item use in a running game: unlock by the stored high score
// and during the game, the stock display, the confirmation popups' buttons,
// once per game, the persistent stock, and each item's effect on the game.
#include <gtest/gtest.h>

#include "board/Block.h"
#include "engine/Prefs.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/RecordingAudioBackend.h"
#include "framework/SceneDirector.h"
#include "game/PopupPause.h"
#include "tests/game/GameItemFixture.h"

namespace {

using eItem = PopupPause::eItem;

// Plays the item bar through its button handlers: a stored high score decides which items are
// open, an item's button opens its popup, and the popup's "Ads" button uses the item. Three things
// are followed side by side: the used flag in the game's data, which lasts one game, the stock,
// which outlives it, and what the button shows. Tests call StartWithHighScore first and let popup
// animations run with Settle before going on. Effects that end later are checked both while they
// play and afterwards.
class GameItemTest : public GameItemFixture {};

struct UnlockCase {
    eItem item;
    int score;  // the default unlock score
    const char* condition;
};
// The condition text repeats the score with a thousands separator, so a changed default score
// means changing both columns.
const UnlockCase kUnlock[] = {
    {eItem::Refresh, 25000, "Opens at\n25,000\npoints"},
    {eItem::MakeBigBlock, 15000, "Opens at\n15,000\npoints"},
    {eItem::BreakLock, 10000, "Opens at\n10,000\npoints"},
    {eItem::HeartPlus, 5000, "Opens at\n5,000\npoints"},
};

// Starts two games per item, one at its unlock score and one a point below, which pins the
// comparison as "at least" and not "more than".
TEST_F(GameItemTest, StoredHighScoreExactlyAtTheUnlockScoreUnlocksOnlyThatItemAndCheaperOnes) {
    for (const UnlockCase& c : kUnlock) {
        SCOPED_TRACE(GameItem::ButtonName(c.item));
        StartWithHighScore(c.score);
        EXPECT_EQ(GameItem::UnlockScore(Factor(), c.item), c.score);
        for (const UnlockCase& other : kUnlock) {
            // With BreakLock's 10,000 stored, HeartPlus (5,000) is open too, while MakeBigBlock
            // (15,000) and Refresh (25,000) stay locked.
            const bool open = c.score >= other.score;
            EXPECT_EQ(GameScene::isItemOn[GameItem::Index(other.item)], open)
                << GameItem::ButtonName(other.item);
            EXPECT_EQ(Shown(other.item, "Condition"), !open) << GameItem::ButtonName(other.item);
            EXPECT_EQ(Shown(other.item, "CountLable"), open) << "uses are counted once it opens";
            EXPECT_FALSE(Shown(other.item, "OpenEffect"));
            // The text is expected on open tiles as well, where Condition is hidden.
            EXPECT_EQ(LabelText(Child(other.item, "Condition")), other.condition);
        }
        // One below the score keeps it locked, and its press opens nothing.
        StartWithHighScore(c.score - 1);
        EXPECT_FALSE(GameScene::isItemOn[GameItem::Index(c.item)]);
        EXPECT_TRUE(Shown(c.item, "Condition"));
        // ClickItem calls the handlers directly, so the handler itself has to refuse a locked
        // item.
        ClickItem(c.item);
        app.Step(2);
        EXPECT_EQ(OpenPopups(), 0);
        EXPECT_EQ(ItemPopup(c.item), nullptr);
    }
}

TEST_F(GameItemTest, HighScorePassingTheUnlockScoreDuringTheGameOpensTheItemInThatGame) {
    StartWithHighScore(4999);
    ASSERT_FALSE(GameScene::isItemOn[GameItem::Index(eItem::HeartPlus)]);
    ASSERT_TRUE(Shown(eItem::HeartPlus, "Condition"));

    Data()._score = 4999;  // equal to the stored high score: nothing new
    Scene()->UpdateUI();
    EXPECT_FALSE(GameScene::isItemOn[GameItem::Index(eItem::HeartPlus)]);

    // One point above the stored 4999: UpdateUI has to raise the high score to 5000 and open
    // HeartPlus in the same call, as no frame is stepped in between.
    Data()._score = 5000;
    Scene()->UpdateUI();
    EXPECT_EQ(Data()._highScore, 5000);
    EXPECT_TRUE(GameScene::isItemOn[GameItem::Index(eItem::HeartPlus)]);
    EXPECT_FALSE(Shown(eItem::HeartPlus, "Condition"));
    EXPECT_TRUE(Shown(eItem::HeartPlus, "OpenEffect"));
    EXPECT_TRUE(Shown(eItem::HeartPlus, "CountLable"));
    // BreakLock needs 10,000 and stays locked.
    EXPECT_FALSE(GameScene::isItemOn[GameItem::Index(eItem::BreakLock)]);
    EXPECT_TRUE(Shown(eItem::BreakLock, "Condition"));
    EXPECT_FALSE(Shown(eItem::BreakLock, "OpenEffect"));

    ClickItem(eItem::HeartPlus);
    EXPECT_NE(Popup<PopupItemHeartPlus>(), nullptr);
    // The HeartPlus popup is still open here, so the check asks for BreakLock's popup by type
    // instead of counting open popups.
    ClickItem(eItem::BreakLock);
    EXPECT_EQ(Popup<PopupItemBreakLock>(), nullptr);

    // The next game starts with the raised stored high score: unlocked, no open effect.
    StartWithHighScore(5000);
    EXPECT_TRUE(GameScene::isItemOn[GameItem::Index(eItem::HeartPlus)]);
    EXPECT_FALSE(Shown(eItem::HeartPlus, "Condition"));
    EXPECT_FALSE(Shown(eItem::HeartPlus, "OpenEffect"));
}

TEST_F(GameItemTest, FreshInstallShowsAFullStockAndOnSpritesOnEveryItem) {
    StartWithHighScore(kAllOpen);
    for (eItem item : GameItem::kAll) {
        SCOPED_TRACE(GameItem::ButtonName(item));
        EXPECT_EQ(CountText(item), "3 left");
        EXPECT_EQ(SpriteName(item), std::string("Item") + GameItem::ButtonName(item) + "_on");
        // The button holds a normal sprite name of its own, so it has to change together with the
        // sprite on show.
        EXPECT_EQ(NormalSprite(item), SpriteName(item));
    }
}

TEST_F(GameItemTest, UsingAnItemCountsDownTheStockSwitchesToOffAndKeepsTheStockForTheNextGame) {
    StartWithHighScore(kAllOpen);
    ClickItem(eItem::Refresh);
    auto* popup = Popup<PopupItemRefresh>();
    ASSERT_NE(popup, nullptr);
    Settle(0.5f);
    ClickIn(popup, "Ads");
    EXPECT_TRUE(Data()._isUsedItemRefresh);
    EXPECT_EQ(Stock(eItem::Refresh), 2);
    // The default of -1 tells a missing key from a stored count, so this proves the stock was
    // written to the preferences.
    EXPECT_EQ(Prefs::GetInt("Option_itemCount_Refresh", -1), 2);
    EXPECT_EQ(CountText(eItem::Refresh), "2 left");
    EXPECT_EQ(SpriteName(eItem::Refresh), "ItemRefresh_off");
    EXPECT_EQ(NormalSprite(eItem::Refresh), "ItemRefresh_off");
    // The other items are untouched.
    EXPECT_EQ(CountText(eItem::HeartPlus), "3 left");
    EXPECT_EQ(SpriteName(eItem::HeartPlus), "ItemHeartPlus_on");

    // Used once: a second press this game opens nothing.
    Settle();
    // The popup must be gone before the second press, or the null check after it would find the
    // old one.
    EXPECT_EQ(OpenPopups(), 0);
    ClickItem(eItem::Refresh);
    EXPECT_EQ(Popup<PopupItemRefresh>(), nullptr);
    EXPECT_EQ(Stock(eItem::Refresh), 2);

    // The next game: the stock stays at 2, the item is usable again.
    PopupPause::ReloadOption();
    // Starting again drops the saved game, and with it the used flag, but deletes no preference
    // other than the high score, so the stock of 2 remains.
    StartWithHighScore(kAllOpen);
    EXPECT_FALSE(Data()._isUsedItemRefresh);
    EXPECT_EQ(CountText(eItem::Refresh), "2 left");
    EXPECT_EQ(SpriteName(eItem::Refresh), "ItemRefresh_on");
    ClickItem(eItem::Refresh);
    EXPECT_NE(Popup<PopupItemRefresh>(), nullptr);
}

TEST_F(GameItemTest, EmptyStockShowsOffAndThePressDoesNothing) {
    // Three changes of -1 take the full stock of 3 to 0 before the game starts, so the button is
    // empty from its first display.
    for (int i = 0; i < 3; ++i) PopupPause::AddItemCount(eItem::BreakLock, 3, -1);
    StartWithHighScore(kAllOpen);
    EXPECT_EQ(CountText(eItem::BreakLock), "0 left");
    EXPECT_EQ(SpriteName(eItem::BreakLock), "ItemBreakLock_off");
    ClickItem(eItem::BreakLock);
    app.Step(2);
    EXPECT_EQ(OpenPopups(), 0);
    EXPECT_FALSE(Data()._isUsedItemBreakLock);
}

TEST_F(GameItemTest, ButtonsDoNothingBeforeTheFirstSettleWasHandled) {
    SkipTutorial();
    AcceptTerms();
    SetStoredHighScore(kAllOpen);
    LoadGame();
    // Stops as soon as the main UI exists instead of waiting for the board to settle, because the
    // test needs the time before that.
    ASSERT_TRUE(app.StepUntil([&] { return Scene() && Scene()->mainUI(); }, 60));
    // If the first settle had already been handled, the press below would test nothing.
    ASSERT_FALSE(Scene()->IsFirstEndDrop());
    ClickItem(eItem::HeartPlus);
    app.Step(2);
    EXPECT_EQ(OpenPopups(), 0);
}

TEST_F(GameItemTest, HeartPlusPreviewAndUseTakeFourPlaysToSeven) {
    StartWithHighScore(kAllOpen);
    // The expected numbers rest on this bonus: 4 plays + 3 = 7, shown in the popup as the count
    // now, the count after and "+3".
    ASSERT_EQ(Factor()._itemHeartPlusPlayCount, 3);
    SetCounter("plays", 4);
    ClickItem(eItem::HeartPlus);
    auto* popup = Popup<PopupItemHeartPlus>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(LabelText(popup->gameObject()->Find("PlayCount1/CountLabel")), "4");
    EXPECT_EQ(LabelText(popup->gameObject()->Find("PlayCount2/CountLabel")), "7");
    EXPECT_EQ(LabelText(popup->gameObject()->Find("PlayCount2/HeartPlus/CountLabel")), "+3");
    Settle(0.5f);
    ClickIn(popup, "Ads");
    EXPECT_EQ(Data()._playCount, 7);
    EXPECT_EQ(GameSceneProbe::Labels()["playCount"], "7");
    EXPECT_TRUE(Data()._isUsedItemHeartPlus);
    EXPECT_EQ(Stock(eItem::HeartPlus), 2);
    EXPECT_EQ(SpriteName(eItem::HeartPlus), "ItemHeartPlus_off");
    Settle();
    EXPECT_EQ(Popup<PopupItemHeartPlus>(), nullptr);
    // Still 7 after the close animation, so the bonus is not added a second time when the popup
    // goes.
    EXPECT_EQ(Data()._playCount, 7);
}

TEST_F(GameItemTest, CloseKeepsTheItemAndAdsOutsideTheGameSceneLeavesThePopupOpen) {
    for (eItem item : GameItem::kAll) {
        SCOPED_TRACE(GameItem::ButtonName(item));
        StartWithHighScore(kAllOpen);
        ClickItem(item);
        PopupBase* popup = ItemPopup(item);
        ASSERT_NE(popup, nullptr);
        Settle(0.5f);
        ClickIn(popup, "Close");
        Settle();
        EXPECT_EQ(ItemPopup(item), nullptr);
        EXPECT_FALSE(GameItem::IsUsed(Data(), item));
        EXPECT_EQ(CountText(item), "3 left");

        // Opening it again shows that closing did not use up the item for this game.
        ClickItem(item);
        popup = ItemPopup(item);
        ASSERT_NE(popup, nullptr);
        Settle(0.5f);
        SceneBase* scene = SceneDirector::GetCurScene();
        // The current scene is missing only during the click and is put back before any frame
        // runs, so nothing else steps without it.
        SceneDirector::Instance()->SetCurrentScene(nullptr);
        ClickIn(popup, "Ads");
        SceneDirector::Instance()->SetCurrentScene(scene);
        Settle();
        // Comparing with the same pointer shows that the popup stayed open, not that a new one
        // took its place.
        EXPECT_EQ(ItemPopup(item), popup);
        EXPECT_FALSE(GameItem::IsUsed(Data(), item));
        EXPECT_EQ(Stock(item), 3);
    }
}

TEST_F(GameItemTest, EachItemIsUsedOncePerGameWithItsSoundAndOneStockLess) {
    for (eItem item : GameItem::kAll) {
        SCOPED_TRACE(GameItem::ButtonName(item));
        StartWithHighScore(kAllOpen);
        RecordingAudioBackend* rec = AudioSystem::Recording();
        ASSERT_NE(rec, nullptr);
        // Plays are compared with this earlier count, so sounds recorded before the press do not
        // matter.
        const int played = rec->CountPlayed(GameItem::UseSound(item));
        ClickItem(item);
        Settle(0.5f);
        PopupBase* popup = ItemPopup(item);
        ClickIn(popup, "Ads");
        EXPECT_TRUE(GameItem::IsUsed(Data(), item));
        // Each pass uses a different item, so every stock still starts at 3 although all passes
        // share the same preferences.
        EXPECT_EQ(Stock(item), 2);
        // A second tap while the popup plays its close animation takes nothing more.
        app.Step(1);
        // The popup object is still there one frame into its closing. If it accepted this tap, the
        // stock would fall to 1 and the sound would play twice.
        ClickIn(popup, "Ads");
        EXPECT_EQ(Stock(item), 2);
        EXPECT_EQ(rec->CountPlayed(GameItem::UseSound(item)), played + 1);
        Settle();
        EXPECT_EQ(SpriteName(item), std::string("Item") + GameItem::ButtonName(item) + "_off");
        EXPECT_EQ(CountText(item), "2 left");
        // The second press in the same game opens nothing and takes nothing.
        ClickItem(item);
        app.Step(2);
        EXPECT_EQ(OpenPopups(), 0);
        EXPECT_EQ(Stock(item), 2);
    }
}

TEST_F(GameItemTest, AnItemOpenedDuringTheGamePlaysTheOpenSoundOnce) {
    StartWithHighScore(4999);
    RecordingAudioBackend* rec = AudioSystem::Recording();
    ASSERT_NE(rec, nullptr);
    const int before = rec->CountPlayed(GameItem::kOpenSound);
    Data()._score = 5000;
    Scene()->UpdateUI();
    // The high score rises again here, from 5000 to 5100, so UpdateUI goes through a new high
    // score with HeartPlus already open and BreakLock still short of 10,000.
    Data()._score = 5100;  // already open: no second sound
    Scene()->UpdateUI();
    app.Step(1);
    EXPECT_EQ(rec->CountPlayed(GameItem::kOpenSound), before + 1);
}

// Counts over the shown blocks and skips cells without one. Callers compare two counts, since a
// board can hold big blocks from the start.
int CountBigBlocks(BoardManager* board) {
    int n = 0;
    for (int i = 0; i < board->_maxBlockCount; ++i)
        if (const Block* b = board->FindBlock(i); b && b->_blockData._isBig) ++n;
    return n;
}

// Reads the ice from the shown blocks, not from the board's core; the two differ while the
// BreakLock effect plays.
int CountIce(BoardManager* board) {
    int n = 0;
    for (int i = 0; i < board->_maxBlockCount; ++i)
        if (const Block* b = board->FindBlock(i); b && b->_blockData._iceBlockCount > 0) ++n;
    return n;
}

TEST_F(GameItemTest, MakeBigBlockMergesWhenItsEffectEndsAndIsUsedFromThePress) {
    StartWithHighScore(kAllOpen);
    BoardManager* board = Board();
    const int before = CountBigBlocks(board);
    ClickItem(eItem::MakeBigBlock);
    Settle(0.5f);
    ClickIn(Popup<PopupItemMakeBigBlock>(), "Ads");
    // Used and counted down before the effect plays: a second press finds it used.
    EXPECT_TRUE(Data()._isUsedItemMakeBigBlock);
    EXPECT_EQ(Stock(eItem::MakeBigBlock), 2);
    ClickItem(eItem::MakeBigBlock);
    EXPECT_EQ(Stock(eItem::MakeBigBlock), 2);
    // The two waits stand on either side of the effect's end: at 0.3 seconds nothing has merged
    // and the effect object exists, at 1.3 seconds the merge is done and the object is gone. A
    // changed effect length must stay between them.
    app.RunSeconds(0.3f);
    EXPECT_EQ(CountBigBlocks(board), before);  // the effect is still playing
    EXPECT_NE(GameObject::FindPath("Root/FxRoot/Prefab_ItemMakeBigBlockFx"), nullptr);
    app.RunSeconds(1.0f);
    EXPECT_GT(CountBigBlocks(board), before);
    EXPECT_EQ(GameObject::FindPath("Root/FxRoot/Prefab_ItemMakeBigBlockFx"), nullptr);
    EXPECT_EQ(SpriteName(eItem::MakeBigBlock), "ItemMakeBigBlock_off");
}

TEST_F(GameItemTest, BreakLockTakesTheIceOffWhenItsEffectEnds) {
    StartWithHighScore(kAllOpen);
    BoardManager* board = Board();
    // Freeze a few small normal blocks of the value.
    nlohmann::json j = board->core().ToJson();
    int frozen = 0;
    for (int i = 0; i < board->_maxBlockCount && frozen < 3; ++i) {
        nlohmann::json& c = j["cells"][i];  // [kind, colour, ice, hearts, role, anchor]
        // Takes only cells of kind 1 with role 0 that have no ice yet, so each pass through here
        // adds one frozen block.
        if (c[0] == 1 && c[4] == 0 && c[2] != 1) {
            c[2] = 1;
            c[3] = 0;
            ++frozen;
        }
    }
    // Starts as a copy of the current core and is filled from the edited JSON; the board changes
    // only when ShowValue takes it.
    BoardCore frozenValue = board->core();
    std::string error;
    ASSERT_TRUE(BoardCore::FromJson(j, frozenValue, error)) << error;
    ASSERT_TRUE(board->ShowValue(frozenValue));
    ASSERT_EQ(frozen, 3);
    const int ice = CountIce(board);
    // At least 3 and not exactly 3, because the board may have had ice of its own.
    ASSERT_GE(ice, 3);
    ClickItem(eItem::BreakLock);
    Settle(0.5f);
    ClickIn(Popup<PopupItemBreakLock>(), "Ads");
    EXPECT_TRUE(Data()._isUsedItemBreakLock);
    EXPECT_EQ(Stock(eItem::BreakLock), 2);
    // This reads the core, which changes at the press, while CountIce below still finds the old
    // ice on the blocks.
    EXPECT_EQ(board->core().ToJson()["cells"][0][2] == 1, false) << "the value broke the ice at the press";
    app.RunSeconds(0.3f);
    EXPECT_EQ(CountIce(board), ice) << "the blocks show it when the effect ends";
    app.RunSeconds(1.0f);
    // Zero covers ice the board already had, not just the three cells frozen above.
    EXPECT_EQ(CountIce(board), 0);
    // All 64 blocks remain: the item removes the ice and not the blocks under it.
    EXPECT_EQ(board->blockCount(), 64);
}

TEST_F(GameItemTest, RefreshEmptiesTheBoardAtOnceAndRefillsItFromTheQueue) {
    StartWithHighScore(kAllOpen);
    BoardManager* board = Board();
    // Remembered to show that the refill drew from the queue; a full board alone would not prove
    // that.
    const int curIndex = GameSceneProbe::Collector()["curIndex"].get<int>();
    ClickItem(eItem::Refresh);
    Settle(0.5f);
    ClickIn(Popup<PopupItemRefresh>(), "Ads");
    EXPECT_TRUE(Data()._isUsedItemRefresh);
    // The refill takes frames to fall into place, so the blocks are counted only after the board
    // has settled.
    ASSERT_TRUE(StepUntilSettled());
    EXPECT_EQ(board->blockCount(), 64);
    EXPECT_NE(GameSceneProbe::Collector()["curIndex"].get<int>(), curIndex);
    EXPECT_EQ(Data()._score, 0);  // no score for the cleared blocks
}

}  // namespace
