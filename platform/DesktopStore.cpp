/*
 * Keeps the product list with its receipts and takes one purchase at a time from request to
 * result. Initialize builds the list, merges the saved receipts and hands this store to the
 * listener as controller and extensions. InitiatePurchase checks the request and gets a decision
 * from confirm or the setting; Complete then saves the receipt and reports. The list is rebuilt
 * only in Initialize, so product pointers given to the listener hold until that runs again.
 */
#include "platform/DesktopStore.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/FileReader.h"
#include "engine/JsonText.h"
#include "engine/Settings.h"

std::string DesktopStore::FilePath() const {
    std::string folder = _folder;
    // With neither a folder nor a current engine the path is empty, and both loading and saving
    // then return false.
    if (folder.empty() && Engine::HasCurrent()) folder = Application::persistentDataPath();
    return folder.empty() ? std::string() : (std::filesystem::path(folder) / kFileName).string();
}

void DesktopStore::Initialize(store::Listener* listener,
                              const std::vector<store::ProductDefinition>& products) {
    _listener = listener;
    _products.clear();
    for (const store::ProductDefinition& d : products) {
        store::Product p;
        p.definition = d;
        // A product without a store id of its own uses its general id, which later becomes the
        // Payload of its receipt.
        if (p.definition.storeSpecificId.empty()) p.definition.storeSpecificId = d.id;
        p.availableToPurchase = Settings::GetBool("store.available", true);
        _products.push_back(p);
    }
    // Must follow the loop above, since receipts are copied only onto products in the list. The
    // result is not needed: if loading fails, the store still starts, without restored receipts.
    LoadReceipts();
    if (_products.empty()) {
        if (_listener) _listener->OnInitializeFailed(store::InitializationFailureReason::NoProductsAvailable);
        return;
    }
    // Set before the callback, so controller() and appleExtensions() already return this store
    // inside OnInitialized.
    _initialized = true;
    Debug::Log("Store: started with " + std::to_string(_products.size()) + " product(s)");
    if (_listener) _listener->OnInitialized(this, this);
}

const store::Product* DesktopStore::WithID(const std::string& id) const {
    for (const store::Product& p : _products)
        if (p.definition.id == id) return &p;
    return nullptr;
}

void DesktopStore::InitiatePurchase(const store::Product& product) {
    const std::string id = product.definition.id;
    if (_purchasing) {
        if (_listener)
            _listener->OnPurchaseFailed(WithID(id), store::PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    // For an unknown id WithID returns null, so the listener can receive a null product with this
    // failure.
    if (!WithID(id) || !product.availableToPurchase) {
        if (_listener)
            _listener->OnPurchaseFailed(WithID(id), store::PurchaseFailureReason::ProductUnavailable);
        return;
    }
    // Stays set until Complete runs. If confirm answers later, a purchase tried in the meantime
    // fails with ExistingPurchasePending.
    _purchasing = true;
    if (confirm) {
        // The player may answer after this store is destroyed; the answer is then dropped.
        std::weak_ptr<bool> alive = _alive;
        confirm(id, [this, alive, id](bool confirmed) {
            if (alive.lock()) Complete(id, confirmed);
        });
        return;
    }
    Complete(id, Settings::GetBool("store.desktop.confirm", true));
}

void DesktopStore::Complete(const std::string& productId, bool confirmed) {
    // Ignores an answer when no purchase is open, such as a second call of done.
    if (!_purchasing) return;
    // Cleared before the listener is called, so it can start another purchase from its callback.
    _purchasing = false;
    store::Product* product = const_cast<store::Product*>(WithID(productId));
    if (!product) return;
    if (!confirmed) {
        if (_listener) _listener->OnPurchaseFailed(product, store::PurchaseFailureReason::UserCancelled);
        return;
    }
    // A full copy, so a failed save puts back an earlier receipt just as well as an empty one.
    const store::Product before = *product;
    const int64_t now = Clock::NowMilliseconds();
    product->hasReceipt = true;
    // A clock reading of 1700000000000 gives "desktop-1700000000000".
    product->transactionId = "desktop-" + std::to_string(now);
    product->receipt = JsonText(nlohmann::json{{"Store", "desktop"},
                                               {"TransactionID", product->transactionId},
                                               {"Payload", product->definition.storeSpecificId}});
    if (!SaveReceipts()) {
        *product = before;  // nothing is reported bought that a restart would forget
        if (_listener) _listener->OnPurchaseFailed(product, store::PurchaseFailureReason::Unknown);
        return;
    }
    if (_listener) _listener->ProcessPurchase(product);
}

void DesktopStore::RestoreTransactions(std::function<void(bool success)> done) {
    const bool ok = LoadReceipts();
    if (done) done(ok);
}

bool DesktopStore::LoadReceipts() {
    const std::string path = FilePath();
    if (path.empty()) return false;
    if (FileReader::IsMissing(path)) return true;  // nothing bought yet
    std::string text, error;
    if (!FileReader::Read(path, text, error)) {
        Debug::LogWarning("Store: " + error + "; no receipts restored");
        return false;
    }
    // The last argument turns exceptions off: bad text gives a discarded value, which the next
    // check catches.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("receipts") || !j["receipts"].is_object()) {
        Debug::LogWarning("Store: " + path + " is unreadable; no receipts restored");
        return false;
    }
    for (store::Product& p : _products) {
        const auto it = j["receipts"].find(p.definition.id);
        // A product the file does not mention, or mentions with something other than an object,
        // keeps the receipt state it has in memory.
        if (it == j["receipts"].end() || !it->is_object()) continue;
        p.hasReceipt = true;
        p.receipt = it->value("receipt", "");
        p.transactionId = it->value("transactionId", "");
    }
    return true;
}

bool DesktopStore::SaveReceipts() const {
    const std::string path = FilePath();
    if (path.empty()) return false;
    nlohmann::json receipts = nlohmann::json::object();
    // Keep receipts of products this run does not configure.
    if (std::string text, error; FileReader::Read(path, text, error)) {
        nlohmann::json old = nlohmann::json::parse(text, nullptr, false);
        if (!old.is_discarded() && old.is_object() && old.contains("receipts") && old["receipts"].is_object())
            receipts = old["receipts"];
    }
    for (const store::Product& p : _products)
        if (p.hasReceipt)
            receipts[p.definition.id] = {{"receipt", p.receipt}, {"transactionId", p.transactionId}};
    // The text goes to a second file that is then renamed over the real one, so a write that fails
    // halfway leaves the old receipts in place.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        if (!out) {
            Debug::LogWarning("Store: cannot write " + temp);
            return false;
        }
        out << JsonText(nlohmann::json{{"receipts", receipts}}, 2) << '\n';
        // Buffered text may fail only when it is written out, so the flush is checked before the
        // new file may replace the old one.
        if (!out.flush()) {
            Debug::LogWarning("Store: cannot write " + temp);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        Debug::LogWarning("Store: cannot replace " + path + ": " + ec.message());
        return false;
    }
    return true;
}
