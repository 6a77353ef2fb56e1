// The store purchase service: a product configuration, a controller with the
// product list and purchases, Apple-style restore of earlier transactions, and
// a listener for the results.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace store {

enum class ProductType : int { Consumable = 0, NonConsumable = 1, Subscription = 2 };
enum class InitializationFailureReason : int {
    PurchasingUnavailable = 0,
    NoProductsAvailable = 1,
    AppNotKnown = 2
};
enum class PurchaseFailureReason : int {
    PurchasingUnavailable = 0,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
enum class ProcessingResult : int { Complete = 0, Pending = 1 };

constexpr const char* kAppleAppStore = "AppleAppStore";
constexpr const char* kGooglePlay = "GooglePlay";

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::NonConsumable;
    std::map<std::string, std::string> storeIds;  // store name -> store-specific id
    // The store-specific id for the running store (the id itself when none is given).
    std::string storeSpecificId;
};

struct Product {
    ProductDefinition definition;
    bool availableToPurchase = false;
    bool hasReceipt = false;
    std::string receipt;
    std::string transactionId;
};

class Controller {
  public:
    virtual ~Controller() = default;
    // Null for an unknown id.
    virtual const Product* WithID(const std::string& id) const = 0;
    virtual void InitiatePurchase(const Product& product) = 0;
};

// The Apple store's extension.
class AppleExtensions {
  public:
    virtual ~AppleExtensions() = default;
    virtual void RestoreTransactions(std::function<void(bool success)> done) = 0;
};

class Listener {
  public:
    virtual ~Listener() = default;
    virtual void OnInitialized(Controller* controller, AppleExtensions* extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    // `purchased` is null when the store has no product to report.
    virtual ProcessingResult ProcessPurchase(const Product* purchased) = 0;
    virtual void OnPurchaseFailed(const Product* product, PurchaseFailureReason reason) = 0;
};

const char* Name(InitializationFailureReason reason);
const char* Name(PurchaseFailureReason reason);

}  // namespace store

class StoreService {
  public:
    virtual ~StoreService() = default;
    // Starts the service with the products; answers through the listener.
    virtual void Initialize(store::Listener* listener,
                            const std::vector<store::ProductDefinition>& products) = 0;
    // The listener that receives results from now on (null: none). The
    // listener stays its owner's, who clears it before going.
    virtual void SetListener(store::Listener* listener) = 0;
    virtual store::Listener* listener() const = 0;
    // Non-null once started.
    virtual store::Controller* controller() = 0;
    virtual store::AppleExtensions* appleExtensions() = 0;
};
