// Asks the player before a desktop purchase: a two-button message box with
// the product, "Buy" and "Cancel", while "store.desktop.confirm" is true
// (the default). "Cancel", the back key, or the box going with its scene is
// a cancelled purchase. `Install()` hands the question to the desktop store.
#pragma once

#include <functional>
#include <string>

class StoreConfirm {
  public:
    // Sets the desktop store's confirmation to Ask (nothing for other stores).
    static void Install();
    // `done(true)` buys, `done(false)` cancels; called exactly once.
    static void Ask(const std::string& productId, std::function<void(bool confirmed)> done);
    // What the box says about the product.
    static std::string Question(const std::string& productId);
};
