// The purchase that switches advertisements off for good: one non-consumable
// product (setting "store.productId"), bought, restored and reported through
// the store service. The game scene adds this component at every start; the
// store service, once started, stays started for the process.
#pragma once

#include <string>

#include "engine/Component.h"
#include "platform/StoreService.h"

class InAppPurchase : public Component, public store::Listener {
    QD_COMPONENT(InAppPurchase)
  public:
    // Set when the store service has started; shared by every instance.
    static inline store::Controller* storeController = nullptr;
    static inline store::AppleExtensions* extensionProvider = nullptr;

    std::string _productId;
    static constexpr const char* kThanks = "Thank you! Advertisements are off for good.";
    static constexpr float kThanksSeconds = 3.0f;
    bool _buying = false;  // a purchase started here waits for the store's answer

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Both static fields are set by the store service now in use.
    static bool IsInitialized();
    void InitializePurchasing();
    void BuyProductID(const std::string& productId);
    // True when the product's receipt switched advertisements off.
    bool RestoreProductID(const std::string& productId);
    void RestorePurchase();

    // Store results (public so the store's listener calls can be exercised).
    void OnInitialized(store::Controller* sc, store::AppleExtensions* ep) override;
    void OnInitializeFailed(store::InitializationFailureReason reason) override;
    store::ProcessingResult ProcessPurchase(const store::Product* args) override;
    void OnPurchaseFailed(const store::Product* product, store::PurchaseFailureReason failureReason) override;
};
