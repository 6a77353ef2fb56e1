// Desktop store. Every configured product is available unless the setting
// "store.available" is false. A purchase asks `confirm` (set by the game layer
// to show a confirmation on screen) or, without it, the setting
// "store.desktop.confirm" (default true); a confirmed purchase writes its
// receipt to "store_receipts.json" in the folder before it is reported, so
// receipts survive a restart. Restore re-reads that file.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/StoreService.h"

class DesktopStore : public StoreService, private store::Controller, private store::AppleExtensions {
  public:
    static constexpr const char* kFileName = "store_receipts.json";
    using Confirm =
        std::function<void(const std::string& productId, std::function<void(bool confirmed)> done)>;

    // `folder` empty: the data folder of the current engine.
    explicit DesktopStore(std::string folder = "") : _folder(std::move(folder)) {}

    Confirm confirm;

    void Initialize(store::Listener* listener,
                    const std::vector<store::ProductDefinition>& products) override;
    void SetListener(store::Listener* listener) override { _listener = listener; }
    store::Listener* listener() const override { return _listener; }
    store::Controller* controller() override { return _initialized ? this : nullptr; }
    store::AppleExtensions* appleExtensions() override { return _initialized ? this : nullptr; }

    std::string FilePath() const;

  private:
    const store::Product* WithID(const std::string& id) const override;
    void InitiatePurchase(const store::Product& product) override;
    void RestoreTransactions(std::function<void(bool success)> done) override;

    void Complete(const std::string& productId, bool confirmed);
    bool LoadReceipts();
    bool SaveReceipts() const;

    std::string _folder;
    store::Listener* _listener = nullptr;
    std::vector<store::Product> _products;
    bool _initialized = false;
    bool _purchasing = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
