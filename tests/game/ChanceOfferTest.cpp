// The offer made at the first settle of a game: the special chance (from the
// game after _specialChanceCount, by rate) or else the ad item chance (from
// the game after _adItemChanceCount, with an unlocked item below its stock
// limit), their grants after a watched advertisement, and the gift.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/OfferItems.h"
#include "game/PopupAdItemChance.h"
#include "game/PopupGiftItemGet.h"
#include "game/PopupPause.h"
#include "game/PopupSpecialChance.h"
#include "tests/game/OfferFixture.h"
#include "toolkit/UISprite.h"

namespace {

using eItem = PopupPause::eItem;
using Offer = GameScene::FirstEndDropOffer;
// Checks which offer a game makes at its first settle and what the offers and the gift pay out.
// Some tests settle one game and then call the choice or fill a popup directly, changing the
// tuning values and game data between calls. Others set the counters before loading and let the
// scene open the popup itself. Game number and stock are reached through PopupPause, so they can
// be set before a scene exists. The order of this list matters: the slot test lowers the stock of
// the first few items, and HeartPlus comes last.
constexpr eItem kItems[] = {eItem::Refresh, eItem::MakeBigBlock, eItem::BreakLock, eItem::HeartPlus};

class ChanceOfferTest : public OfferFixture {
  protected:
    // Makes the next game scene load game number `game`.
    void NextGameIs(int game) { PopupPause::AddGameCount(game - 1 - PopupPause::GameCount()); }
    // Sets the number of the game already running, where NextGameIs stops one short because
    // loading counts the next game.
    void SetGameNumber(int game) { PopupPause::AddGameCount(game - PopupPause::GameCount()); }
    // Every item's stock set to `stock` (limit 3 in the scene's tuning values).
    static void SetStock(eItem item, int stock) {
        // Relies on the stock being capped at the limit: adding 3 fills it from whatever it was,
        // and the second call takes it down. For a stock of 1 that is 3, then 3 - 2 = 1.
        PopupPause::AddItemCount(item, 3, 3);
        PopupPause::AddItemCount(item, 3, stock - 3);
    }
    static void SetAllStock(int stock) {
        for (eItem item : kItems) SetStock(item, stock);
    }
    // Loads the game; the tuning values can be changed before the first settle.
    void LoadWithRate(float specialChanceRate) {
        // The order is fixed: the tuning values are there only after the load, and the rate is
        // read when the first settle chooses the offer.
        LoadGame();
        ASSERT_NE(Factor(), nullptr);
        Factor()->_specialChanceRate = specialChanceRate;
    }
    void SettleWithOfferHandled() {
        ASSERT_TRUE(app.StepUntil([this] { return Scene() && Scene()->IsFirstEndDrop(); }, 1200));
        // Leaves the scene time to open the chosen popup after the settle.
        app.Step(2);
    }
    // Gives an empty list for a null popup or one without a grid. Destroyed children are left out
    // because they can still be listed under the grid.
    static std::vector<GameObject*> Slots(Component* popup) {
        std::vector<GameObject*> out;
        GameObject* grid = popup ? popup->gameObject()->Find("ItemGrid") : nullptr;
        for (size_t i = 0; grid && i < grid->childCount(); ++i)
            if (!grid->GetChild(i)->IsDestroyed()) out.push_back(grid->GetChild(i));
        return out;
    }
};

TEST_F(ChanceOfferTest, OfferChoiceFollowsGameCountRateHighScoreAndStock) {
    struct Case {
        const char* name;
        int game;
        float rate;
        bool ready;
        int highScore;
        int heartPlusStock;  // the other items full
        Offer expected;
    } cases[] = {
        {"game 3 never has the special chance", 3, 1.0f, true, 0, 3, Offer::None},
        {"game 4 can", 4, 1.0f, true, 0, 3, Offer::SpecialChance},
        {"rate at the floor never", 4, 0.0001f, true, 0, 3, Offer::None},
        {"no advertisement, no offer", 9, 1.0f, false, 30000, 2, Offer::None},
        {"special chance wins over the item chance", 9, 1.0f, true, 30000, 2, Offer::SpecialChance},
        {"item chance from game 6", 6, 0.0f, true, 30000, 2, Offer::AdItemChance},
        {"game 5 is too early for the item chance", 5, 0.0f, true, 30000, 2, Offer::None},
        {"all stock full", 9, 0.0f, true, 30000, 3, Offer::None},
        {"high score below every unlock score", 9, 0.0f, true, 4999, 2, Offer::None},
        {"high score exactly the lowest unlock score", 9, 0.0f, true, 5000, 2, Offer::AdItemChance},
    };
    SetReady(kRewarded, true);
    ASSERT_TRUE(StartAndSettle());
    // The choice is called directly on one settled scene, and each case sets all its inputs again,
    // so no case depends on the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetGameNumber(c.game);
        Factor()->_specialChanceRate = c.rate;
        SetReady(kRewarded, c.ready);
        Data()->_highScore = c.highScore;
        SetAllStock(3);
        // HeartPlus is the only item that can have room. With a stock of 2 the high score decides:
        // 4999 gives no offer, 5000 gives the item chance. With a stock of 3 there is nothing to
        // give.
        SetStock(eItem::HeartPlus, c.heartPlusStock);
        EXPECT_EQ(Scene()->ChooseFirstEndDropOffer(), c.expected);
    }
}

TEST_F(ChanceOfferTest, SpecialChanceIsDrawnAtItsRate) {
    SetReady(kRewarded, true);
    ASSERT_TRUE(StartAndSettle());
    SetGameNumber(4);
    Data()->_highScore = 0;  // no item chance behind it
    for (float rate : {0.25f, 0.6f}) {
        Factor()->_specialChanceRate = rate;
        int offered = 0;
        const int draws = 4000;
        for (int i = 0; i < draws; ++i) offered += Scene()->ChooseFirstEndDropOffer() == Offer::SpecialChance;
        // For a rate of 0.25 about 1000 of the 4000 draws are expected and 120 either way are
        // allowed. That is around four standard deviations, so a correct draw very rarely fails.
        EXPECT_NEAR(static_cast<double>(offered) / draws, rate, 0.03) << rate;
    }
}

TEST_F(ChanceOfferTest, SpecialChanceAddsItsPlaysAfterAWatchedAdvertisement) {
    SetReady(kRewarded, true);
    // Game 4 is the first that can have the special chance, and the rate of 1 makes it certain.
    NextGameIs(4);
    LoadWithRate(1.0f);
    SettleWithOfferHandled();
    PopupSpecialChance* popup = Open<PopupSpecialChance>();
    ASSERT_NE(popup, nullptr);
    const int plays = Factor()->_playCount, extra = Factor()->_specialChancePlayCount;
    EXPECT_EQ(LabelText(popup, "PlayCount1/CountLabel"), std::to_string(plays));
    EXPECT_EQ(LabelText(popup, "PlayCount2/CountLabel"), std::to_string(plays + extra));
    EXPECT_EQ(LabelText(popup, "PlayCount2/HeartPlus/CountLabel"), std::to_string(extra));
    EXPECT_TRUE(Scene()->IsFirstEndDrop());

    // Skipped: nothing; watched: the plays.
    Press(popup, "Ads");
    Finish(kRewarded, ShowResult::Skipped);
    // The offer must survive the skip, since the second press below uses the same popup.
    ASSERT_EQ(Open<PopupSpecialChance>(), popup);
    EXPECT_EQ(Data()->_playCount, plays);
    Press(popup, "Ads");
    Finish(kRewarded, ShowResult::Finished);
    EXPECT_EQ(Open<PopupSpecialChance>(), nullptr);
    EXPECT_EQ(Data()->_playCount, plays + extra);
    EXPECT_EQ(GameSceneProbe::Labels()["playCount"], std::to_string(plays + extra));
    // One skipped and one watched.
    EXPECT_EQ(Shown(kRewarded), 2);
}

TEST_F(ChanceOfferTest, DeclinedSpecialChanceGrantsNothingAndIsNotRepeated) {
    SetReady(kRewarded, true);
    NextGameIs(4);
    LoadWithRate(1.0f);
    SettleWithOfferHandled();
    PopupSpecialChance* popup = Open<PopupSpecialChance>();
    ASSERT_NE(popup, nullptr);
    Press(popup, "Close");
    Press(popup, "Ads");  // during the close animation
    // Long enough for the close animation to end and for a repeated offer to show itself.
    app.RunSeconds(3.0f);
    EXPECT_EQ(OpenPopupCount(), 0);
    EXPECT_EQ(Shown(kRewarded), 0);
    EXPECT_EQ(Data()->_playCount, Factor()->_playCount);
}

TEST_F(ChanceOfferTest, AdItemChanceShowsOneSlotPerGiftItem) {
    // The number of slots is the smaller of the maximum and the count of unlocked items below
    // their limit. In the last case all four items have room, but a high score of 12000 unlocks
    // two, so a maximum of 3 still gives 2 slots.
    struct Case {
        int highScore;
        int maxCount;
        int belowLimit;  // items (in offer order) below their limit
        int slots;
    } cases[] = {
        {30000, 2, 4, 2}, {30000, 5, 3, 3}, {30000, 2, 1, 1}, {6000, 2, 4, 1},  // only HeartPlus is unlocked
        {12000, 3, 4, 2},                                                       // HeartPlus and BreakLock
    };
    SetReady(kRewarded, true);
    ASSERT_TRUE(StartAndSettle());
    for (const Case& c : cases) {
        // Packs the three inputs into one number to tell the cases apart: 30000, 2 and 4 give
        // 3000024.
        SCOPED_TRACE(c.highScore * 100 + c.maxCount * 10 + c.belowLimit);
        SetAllStock(3);
        // Takes items from the front of kItems, so HeartPlus has room only when all four are
        // lowered. The cases with a low high score therefore use 4.
        for (int i = 0; i < c.belowLimit; ++i) SetStock(kItems[i], 1);
        Data()->_highScore = c.highScore;
        Factor()->_adItemChanceMaxCount = c.maxCount;
        auto* popup =
            PopupManager::Instance()->Show<PopupAdItemChance>(PopupManager::PopupAnimation::None, true);
        ASSERT_NE(popup, nullptr);
        // The test shows this popup itself, so it also has to pass in the tuning values and the
        // game data.
        popup->InitPopup(Factor(), Data());
        const auto slots = Slots(popup);
        ASSERT_EQ(static_cast<int>(slots.size()), c.slots);
        for (int i = 0; i < c.slots; ++i) EXPECT_EQ(slots[i]->name(), std::to_string(i + 1));
        PopupManager::Find()->Close(popup->gameObject(), PopupManager::PopupAnimation::None);
        app.Step();
    }
}

// One unlocked item below its limit with a maximum of 2: one slot, and the gift is that item.
TEST_F(ChanceOfferTest, WatchedItemChanceOpensTheGiftBoxThenTheGiftAddsTheItem) {
    SetReady(kRewarded, true);
    NextGameIs(6);
    // Stored as an option before the load, so that the new game starts with this high score. At
    // 6000 only HeartPlus is unlocked.
    Global::Instance().SetOption(Global::OPTION::HighScore, "6000");
    SetStock(eItem::HeartPlus, 2);
    // A rate of 0 rules out the special chance, which would otherwise win over the item chance.
    LoadWithRate(0.0f);
    SettleWithOfferHandled();
    PopupAdItemChance* offer = Open<PopupAdItemChance>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(Slots(offer).size(), 1u);

    Press(offer, "Ads");
    Finish(kRewarded, ShowResult::Finished);
    EXPECT_EQ(Open<PopupAdItemChance>(), nullptr);
    GameObject* box = GameObject::FindPath("Root/FxRoot/Prefab_GiftBoxFx");
    ASSERT_NE(box, nullptr) << "the gift box plays on the screen effect root";
    EXPECT_EQ(Open<PopupGiftItemGet>(), nullptr);  // not before the box has opened
    // The stock is still the old one while the box plays; the item is added with the gift popup.
    EXPECT_EQ(PopupPause::ItemCount(eItem::HeartPlus, 3), 2);

    ASSERT_TRUE(app.StepUntil([this] { return Open<PopupGiftItemGet>() != nullptr; }, 240));
    // The box is expected to be gone one step after the gift popup appears.
    app.Step();
    EXPECT_EQ(GameObject::FindPath("Root/FxRoot/Prefab_GiftBoxFx"), nullptr);
    PopupGiftItemGet* gift = Open<PopupGiftItemGet>();
    EXPECT_EQ(gift->givenItems(), std::vector<eItem>{eItem::HeartPlus});
    EXPECT_EQ(PopupPause::ItemCount(eItem::HeartPlus, 3), 3);  // 2 + the gift count 1
    // The item button shows the new stock at once.
    GameObject* heartPlusCount = Scene()->mainUI()->Find("Item/HeartPlus/CountLable");
    ASSERT_NE(heartPlusCount, nullptr);
    EXPECT_EQ(heartPlusCount->GetComponent<UILabel>()->text(), "3 left");
    const auto slots = Slots(gift);
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0]->GetComponent<UISprite>()->spriteName(), "ItemHeartPlus_on");
    for (eItem other : {eItem::Refresh, eItem::MakeBigBlock, eItem::BreakLock})
        EXPECT_EQ(PopupPause::ItemCount(other, 3), 3);
    // The stock survives the popup and the process.
    PopupPause::ReloadOption();
    EXPECT_EQ(PopupPause::ItemCount(eItem::HeartPlus, 3), 3);

    Press(gift, "Close");
    app.RunSeconds(0.5f);
    EXPECT_EQ(OpenPopupCount(), 0);
}

TEST_F(ChanceOfferTest, GiftDrawsDifferentItemsAndAddsTheGiftCountToEach) {
    SetReady(kRewarded, true);
    ASSERT_TRUE(StartAndSettle());
    Data()->_highScore = 30000;
    Factor()->_adItemChanceGiftCount = 1;
    std::set<std::vector<eItem>> seenGifts;
    for (int round = 0; round < 12; ++round) {
        // Every item starts at 1, so after a gift count of 1 a given item has 2 and the others
        // still 1. That leaves room below the limit for all four in every round.
        SetAllStock(1);
        Factor()->_adItemChanceMaxCount = 2 + round % 3;  // 2, 3, 4
        auto* gift =
            PopupManager::Instance()->Show<PopupGiftItemGet>(PopupManager::PopupAnimation::None, true);
        ASSERT_NE(gift, nullptr);
        gift->InitPopup(Factor(), Data());
        // A reference into the popup, so it must not be used after the popup is closed at the end
        // of the round.
        const std::vector<eItem>& given = gift->givenItems();
        ASSERT_EQ(static_cast<int>(given.size()), Factor()->_adItemChanceMaxCount);
        // The set drops duplicates, so it is smaller than the list if an item was drawn twice.
        EXPECT_EQ(std::set<eItem>(given.begin(), given.end()).size(), given.size()) << "an item given twice";
        for (eItem item : kItems) {
            const bool wasGiven = std::find(given.begin(), given.end(), item) != given.end();
            EXPECT_EQ(PopupPause::ItemCount(item, 3), wasGiven ? 2 : 1) << PopupPause::Name(item);
        }
        const auto slots = Slots(gift);
        ASSERT_EQ(slots.size(), given.size());
        // Slots follow the order of the given items, one sprite for each.
        for (size_t i = 0; i < slots.size(); ++i)
            EXPECT_EQ(slots[i]->GetComponent<UISprite>()->spriteName(),
                      std::string("Item") + PopupPause::Name(given[i]) + "_on");
        // The lists are compared with their order, so the same items drawn in another order count
        // as a different gift.
        seenGifts.insert(given);
        PopupManager::Find()->Close(gift->gameObject(), PopupManager::PopupAnimation::None);
        app.Step();
    }
    // The three maximums alone already give three lists of different lengths. More than 3
    // therefore needs a draw that varies between rounds with the same maximum.
    EXPECT_GT(seenGifts.size(), 3u) << "the draw does not vary";
}

TEST_F(ChanceOfferTest, GiftNeverPassesTheStockLimit) {
    SetReady(kRewarded, true);
    ASSERT_TRUE(StartAndSettle());
    Data()->_highScore = 30000;
    SetAllStock(3);
    // The only item with room, so it is the only one that can be given.
    SetStock(eItem::BreakLock, 2);
    // Uncapped, the stock would become 2 + 5 = 7; it has to stop at the limit of 3.
    Factor()->_adItemChanceGiftCount = 5;
    auto* gift = PopupManager::Instance()->Show<PopupGiftItemGet>(PopupManager::PopupAnimation::None, true);
    gift->InitPopup(Factor(), Data());
    EXPECT_EQ(gift->givenItems(), std::vector<eItem>{eItem::BreakLock});
    EXPECT_EQ(PopupPause::ItemCount(eItem::BreakLock, 3), 3);
}

}  // namespace
