/*
 * Checks a scene component that starts a store, buys and restores one product, and reports through
 * two hooks, one for the loading popup and one for switching ads off. The store handles are static
 * and outlive the component, so a later scene reuses the started store and only takes over as its
 * listener. Tests add the component, let a step start the store, then buy or restore and compare
 * the hook calls.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "platform/DesktopStore.h"
#include "services/InAppPurchase.h"
#include "tests/services/ServiceFixture.h"

namespace {

class InAppPurchaseTest : public ServiceFixture {
  protected:
    InAppPurchaseTest() {
        // These statics survive from test to test. Left set, they would make the component believe
        // that the store is already started, and the new fake would not be initialised.
        InAppPurchase::storeController = nullptr;
        InAppPurchase::extensionProvider = nullptr;
        Settings::Set("store.productId", "remove_ads");
        ServiceHooks::Get().showLoading = [this](bool show) { loading.push_back(show); };
        ServiceHooks::Get().setNoAds = [this] { ++noAds; };
    }
    ~InAppPurchaseTest() override {
        InAppPurchase::storeController = nullptr;
        InAppPurchase::extensionProvider = nullptr;
    }
    InAppPurchase* AddToScene() {
        auto* p = GameObject::Create("GameScene")->AddComponent<InAppPurchase>();
        // The store is started within this step, so settings and fake options that affect the
        // start must be set before AddToScene is called.
        app.Step();  // Start starts the store
        return p;
    }

    std::vector<bool> loading;
    int noAds = 0;
};

TEST_F(InAppPurchaseTest, StartsTheStoreOnceWithTheOneNonConsumableProduct) {
    InAppPurchase* first = AddToScene();
    EXPECT_TRUE(InAppPurchase::IsInitialized());
    ASSERT_EQ(fakes.store->initializeCount, 1);
    const store::Product* p = fakes.store->product("remove_ads");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->definition.type, store::ProductType::NonConsumable);
    EXPECT_EQ(p->definition.storeIds.at("AppleAppStore"), "remove_ads");
    EXPECT_EQ(p->definition.storeIds.at("GooglePlay"), "remove_ads");
    // Starting the store closes the loading popup once, which is why later tests clear this list
    // before they count.
    EXPECT_EQ(loading, std::vector<bool>{false});

    // The next game scene's component finds the store started and takes its results.
    GameObject::Destroy(first->gameObject());
    app.Step();
    // A destroyed component must withdraw as listener, otherwise the store would keep a pointer to
    // an object that is gone.
    EXPECT_EQ(fakes.store->listener(), nullptr);
    InAppPurchase* second = AddToScene();
    EXPECT_EQ(fakes.store->initializeCount, 1);
    EXPECT_EQ(fakes.store->listener(), second);
}

TEST_F(InAppPurchaseTest, PurchaseKeepsTheLoadingPopupUntilTheStoreAnswers) {
    InAppPurchase* iap = AddToScene();
    loading.clear();
    iap->BuyProductID("remove_ads");
    // Only true is recorded so far: the popup stays open until the store reports success or
    // failure.
    EXPECT_EQ(loading, std::vector<bool>{true});
    EXPECT_EQ(fakes.store->purchases, std::vector<std::string>{"remove_ads"});
    EXPECT_EQ(fakes.store->Complete("remove_ads"), store::ProcessingResult::Complete);
    EXPECT_EQ(loading, (std::vector<bool>{true, false}));
    EXPECT_EQ(noAds, 1);

    loading.clear();
    iap->BuyProductID("remove_ads");
    fakes.store->Fail("remove_ads", store::PurchaseFailureReason::UserCancelled);
    EXPECT_EQ(loading, (std::vector<bool>{true, false}));
    // The count is still 1 from the first purchase, so the cancelled one did not switch ads off
    // again.
    EXPECT_EQ(noAds, 1);
    EXPECT_TRUE(log.Contains("PurchaseFailureReason: UserCancelled"));
    // A purchase report without a product is left pending.
    EXPECT_EQ(iap->ProcessPurchase(nullptr), store::ProcessingResult::Pending);
}

TEST_F(InAppPurchaseTest, RefusedPurchasesCloseTheLoadingPopupAndBuyNothing) {
    // One case for each reason to refuse: the store did not start, the product is not available,
    // or the product is unknown.
    const struct {
        bool started;
        bool available;
        const char* product;
        const char* line;
    } cases[] = {
        {false, true, "remove_ads", "BuyProductID FAIL. Not initialized."},
        {true, false, "remove_ads", "either is not found or is not available for purchase"},
        {true, true, "unknown_product", "either is not found or is not available for purchase"},
    };
    for (const auto& c : cases) {
        // The component under test works against the fakes taken here, so the checks go through f.
        // The statics are cleared as well, so that each round starts the store anew.
        FakePlatform& f = Platform::UseFakes();
        InAppPurchase::storeController = nullptr;
        InAppPurchase::extensionProvider = nullptr;
        // This has to be set before the step below, in which the component tries to start the
        // store.
        f.store->initializeFails = !c.started;
        f.store->available = c.available;
        auto* iap = GameObject::Create("Scene")->AddComponent<InAppPurchase>();
        app.Step();
        // Start-up has already used the popup hook and the log, so both are emptied to leave only
        // the effects of the purchase.
        loading.clear();
        log.lines.clear();
        iap->BuyProductID(c.product);
        EXPECT_EQ(loading, (std::vector<bool>{true, false})) << c.line;
        EXPECT_TRUE(f.store->purchases.empty());
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
        GameObject::Destroy(iap->gameObject());
        app.Step();
    }
}

TEST_F(InAppPurchaseTest, RestoreSwitchesAdsOffOnlyWithAReceipt) {
    InAppPurchase* iap = AddToScene();
    iap->RestoreProductID("remove_ads");
    EXPECT_EQ(noAds, 0);
    fakes.store->product("remove_ads")->hasReceipt = true;
    loading.clear();
    iap->RestoreProductID("remove_ads");
    EXPECT_EQ(noAds, 1);
    EXPECT_TRUE(loading.empty());  // no loading popup for a restore by product
    // The desktop is no Apple platform: RestorePurchase only logs.
    iap->RestorePurchase();
    // The popup is opened and closed again even though no restore is requested from the store.
    EXPECT_EQ(loading, (std::vector<bool>{true, false}));
    EXPECT_EQ(fakes.store->restoreCount, 0);
}

TEST_F(InAppPurchaseTest, AfterARestartTheDesktopReceiptRestoresWithoutAPurchase) {
    {
        // The desktop store works on the test's own data folder, where the purchase leaves the
        // receipt that the second store object reads.
        Platform::Set(std::make_unique<DesktopStore>(app.dataDir().path()));
        InAppPurchase* iap = AddToScene();
        iap->BuyProductID("remove_ads");
        // No step is needed after the purchase: the desktop store completes it within the call.
        EXPECT_EQ(noAds, 1);
        GameObject::Destroy(iap->gameObject());
        app.Step();
    }
    // A new process: a new store object on the same folder.
    InAppPurchase::storeController = nullptr;
    InAppPurchase::extensionProvider = nullptr;
    Platform::Set(std::make_unique<DesktopStore>(app.dataDir().path()));
    InAppPurchase* iap = AddToScene();
    iap->RestoreProductID("remove_ads");
    // The count goes from 1 for the purchase to 2 for the restore, which proves that the receipt
    // was found by the new store.
    EXPECT_EQ(noAds, 2);
}

}  // namespace
