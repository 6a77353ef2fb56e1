/*
 * Drives one ad-removing product through the store. Start registers this component as the store's
 * listener, and OnInitialized later fills the two static pointers that buying and restoring depend
 * on. A purchase ends in ProcessPurchase or OnPurchaseFailed, which take down the loading popup
 * that BuyProductID put up. Because the pointers are static, a component added by a later scene
 * start finds the store running and only takes over as listener.
 */
#include "services/InAppPurchase.h"

#include "engine/Application.h"
#include "engine/Settings.h"
#include "framework/base/Log.h"
#include "platform/Platform.h"
#include "services/ServiceHooks.h"

void InAppPurchase::Awake() {
    // Read in Awake, since Start already needs the id to describe the product to the store.
    _productId = Settings::Get("store.productId", "quadrop_remove_ads");
}

void InAppPurchase::Start() {
    InitializePurchasing();
}

void InAppPurchase::OnDestroy() {
    // The store keeps no pointer to a component that is gone.
    StoreService& service = Platform::Store();
    // Detaches only itself: a newer instance may have become the listener already, and clearing
    // that one would lose its results.
    if (service.listener() == this) service.SetListener(nullptr);
}

// The pointers outlive any one component, so being non-null proves little. They count only while
// they belong to the controller of the store service now in use.
bool InAppPurchase::IsInitialized() {
    if (!storeController || !extensionProvider) return false;
    if (storeController != Platform::Store().controller()) {
        // The store service was replaced; the old controller is gone with it.
        storeController = nullptr;
        extensionProvider = nullptr;
        return false;
    }
    return true;
}

void InAppPurchase::InitializePurchasing() {
    if (IsInitialized()) {
        Platform::Store().SetListener(this);  // results of the running store come here now
        return;
    }
    store::ProductDefinition product;
    product.id = _productId;
    product.type = store::ProductType::NonConsumable;
    // Both shops know the product under the same id, so one setting serves both.
    product.storeIds = {{store::kAppleAppStore, _productId}, {store::kGooglePlay, _productId}};
    product.storeSpecificId = _productId;
    // IsInitialized() stays false until the store calls OnInitialized, so a purchase tried before
    // that ends with the "Not initialized" line.
    Platform::Store().Initialize(this, {product});
}

// The popup goes up first and every early exit takes it down again. Only a purchase really handed
// to the store leaves it up.
void InAppPurchase::BuyProductID(const std::string& productId) {
    _buying = true;
    ServiceHooks::ShowLoading(true);
    if (!IsInitialized()) {
        Log::Normal("BuyProductID FAIL. Not initialized.");
        ServiceHooks::ShowLoading(false);
        return;
    }
    const store::Product* product = storeController->WithID(productId);
    if (product && product->availableToPurchase) {
        Log::Normal("Purchasing product asynchronously: '" + product->definition.id + "'");
        storeController->InitiatePurchase(*product);
        return;  // the loading popup stays up until the store answers
    }
    Log::Normal(
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
    ServiceHooks::ShowLoading(false);
}

// Restores from the receipt the store already holds, without contacting it. The product must be
// non-consumable and have a receipt; otherwise advertisements stay on and the result is false.
bool InAppPurchase::RestoreProductID(const std::string& productId) {
    if (!IsInitialized()) return false;
    const store::Product* product = storeController->WithID(productId);
    if (product && product->definition.type == store::ProductType::NonConsumable && product->hasReceipt) {
        Log::Normal("RestoreProductID: " + productId + " has a receipt");
        ServiceHooks::SetNoAds();
        return true;
    }
    return false;
}

void InAppPurchase::RestorePurchase() {
    ServiceHooks::ShowLoading(true);
    if (!IsInitialized()) {
        Log::Normal("RestorePurchases FAIL. Not initialized.");
        ServiceHooks::ShowLoading(false);
        return;
    }
    const RuntimePlatform platform = Application::platform();
    // Only the Apple platforms have an explicit restore call. The other branches just log and
    // close the popup.
    if (platform == RuntimePlatform::IPhonePlayer || platform == RuntimePlatform::OSXPlayer) {
        Log::Normal("RestorePurchases started ...");
        Handle<InAppPurchase> self(this);
        extensionProvider->RestoreTransactions([self](bool result) {
            // The component may be gone when the answer comes. The receipt is then not looked at,
            // but the popup, which does not depend on the component, is still closed.
            if (InAppPurchase* p = self.Get(); p && result) p->RestoreProductID(p->_productId);
            ServiceHooks::ShowLoading(false);
            Log::Normal(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                        ". If no further messages, no purchases available to restore.");
        });
        return;
    }
    if (platform == RuntimePlatform::Android)
        Log::Normal("RestorePurchases: purchases are restored automatically on Android.");
    else
        Log::Normal("RestorePurchases FAIL. Not supported on this platform.");
    ServiceHooks::ShowLoading(false);
}

void InAppPurchase::OnInitialized(store::Controller* sc, store::AppleExtensions* ep) {
    Log::Normal("InAppPurchase OnInitialized: PASS");
    storeController = sc;
    extensionProvider = ep;
    ServiceHooks::ShowLoading(false);
}

void InAppPurchase::OnInitializeFailed(store::InitializationFailureReason reason) {
    Log::Normal(std::string("OnInitializeFailed InitializationFailureReason:") + store::Name(reason));
    ServiceHooks::ShowLoading(false);
}

// Called for fresh purchases and for ones the store replays, so it must work without a preceding
// BuyProductID.
store::ProcessingResult InAppPurchase::ProcessPurchase(const store::Product* args) {
    ServiceHooks::ShowLoading(false);
    if (!args) {
        Log::Normal("ProcessPurchase: FAIL. No product reported");
        // Nothing was granted, so the purchase is not reported as complete.
        return store::ProcessingResult::Pending;
    }
    Log::Normal("ProcessPurchase: PASS. Product: '" + args->definition.id + "'");
    // Another product's id switches nothing off, yet the purchase is still completed below.
    if (args->definition.id == _productId) {
        ServiceHooks::SetNoAds();
        // A purchase the player just made is thanked; one the store replays is not.
        if (_buying) ServiceHooks::ShowInstantMessage(kThanks, kThanksSeconds);
    }
    // Cleared after the thanks, so a later replay of the purchase is not thanked again.
    _buying = false;
    return store::ProcessingResult::Complete;
}

// The product may be null, in which case the log shows an empty id.
void InAppPurchase::OnPurchaseFailed(const store::Product* product,
                                     store::PurchaseFailureReason failureReason) {
    _buying = false;
    ServiceHooks::ShowLoading(false);
    Log::Normal("OnPurchaseFailed: FAIL. Product: '" +
                (product ? product->definition.storeSpecificId : std::string()) +
                "', PurchaseFailureReason: " + store::Name(failureReason));
}
