// Test stand-in of the store: the test decides whether the start succeeds,
// which products exist and are available or owned, and completes or fails
// purchases itself.
#pragma once

#include <string>
#include <vector>

#include "platform/StoreService.h"

class FakeStore : public StoreService, private store::Controller, private store::AppleExtensions {
  public:
    bool answerInitialize = true;  // answer Initialize at once
    bool initializeFails = false;
    bool available = true;
    bool restoreResult = true;
    int initializeCount = 0;
    int restoreCount = 0;
    std::vector<std::string> purchases;  // ids of started purchases
    std::vector<std::string> ownedIds;   // products with a receipt at start

    void Initialize(store::Listener* listener,
                    const std::vector<store::ProductDefinition>& products) override {
        ++initializeCount;
        _listener = listener;
        _products.clear();
        for (const auto& d : products) {
            store::Product p;
            p.definition = d;
            if (p.definition.storeSpecificId.empty()) p.definition.storeSpecificId = d.id;
            p.availableToPurchase = available;
            for (const auto& id : ownedIds)
                if (id == d.id) p.hasReceipt = true;
            _products.push_back(p);
        }
        if (answerInitialize) AnswerInitialize();
    }
    void AnswerInitialize() {
        if (initializeFails) {
            if (_listener)
                _listener->OnInitializeFailed(store::InitializationFailureReason::PurchasingUnavailable);
            return;
        }
        _started = true;
        if (_listener) _listener->OnInitialized(this, this);
    }
    void SetListener(store::Listener* listener) override { _listener = listener; }
    store::Listener* listener() const override { return _listener; }
    store::Controller* controller() override { return _started ? this : nullptr; }
    store::AppleExtensions* appleExtensions() override { return _started ? this : nullptr; }

    // The product as the test can change it (null when unknown).
    store::Product* product(const std::string& id) {
        for (auto& p : _products)
            if (p.definition.id == id) return &p;
        return nullptr;
    }
    // Completes a started purchase; returns the listener's processing result.
    store::ProcessingResult Complete(const std::string& id) {
        store::Product* p = product(id);
        if (p) p->hasReceipt = true;
        return _listener ? _listener->ProcessPurchase(p) : store::ProcessingResult::Pending;
    }
    void Fail(const std::string& id, store::PurchaseFailureReason reason) {
        if (_listener) _listener->OnPurchaseFailed(product(id), reason);
    }

  private:
    const store::Product* WithID(const std::string& id) const override {
        for (const auto& p : _products)
            if (p.definition.id == id) return &p;
        return nullptr;
    }
    void InitiatePurchase(const store::Product& p) override { purchases.push_back(p.definition.id); }
    void RestoreTransactions(std::function<void(bool)> done) override {
        ++restoreCount;
        if (done) done(restoreResult);
    }

    store::Listener* _listener = nullptr;
    std::vector<store::Product> _products;
    bool _started = false;
};
