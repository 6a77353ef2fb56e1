/*
 * Puts a yes-or-no question between the desktop store and a purchase. Ask shows the box and leaves
 * the store's callback in a component on it; the button handler or the box's destruction then
 * answers through that component. With the question switched off it confirms at once, and without
 * a box it cancels.
 */
#include "game/StoreConfirm.h"

#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "framework/DefaultFocus.h"
#include "framework/MsgBox.h"
#include "framework/base/Log.h"
#include "platform/DesktopStore.h"
#include "platform/Platform.h"

namespace {
// Rides on the box: answers "cancelled" when the box goes without an answer
// (scene change), so the store never waits for ever.
class PurchaseQuestion : public Component {
    QD_COMPONENT(PurchaseQuestion)
  public:
    void Answer(bool confirmed) {
        // Moved out before the call, so a later Answer, such as the one from OnDestroy after a
        // button press, finds nothing to call.
        auto done = std::move(_done);
        _done = nullptr;
        if (done) done(confirmed);
    }
    void OnDestroy() override { Answer(false); }
    std::function<void(bool)> _done;
};
}  // namespace

void StoreConfirm::Install() {
    if (auto* store = dynamic_cast<DesktopStore*>(&Platform::Store())) store->confirm = &StoreConfirm::Ask;
}

std::string StoreConfirm::Question(const std::string& productId) {
    // The price is optional: "2.99" adds " for 2.99" after the product, an empty setting adds
    // nothing.
    const std::string price = Settings::Get("store.desktop.price");
    const std::string forPrice = price.empty() ? std::string() : " for " + price;
    if (productId == Settings::Get("store.productId", "quadrop_remove_ads"))
        return "Buy \"No Ads\"" + forPrice +
               "?\nBanners and full-screen advertisements\nare switched off for good.";
    return "Buy \"" + productId + "\"" + forPrice + "?";
}

void StoreConfirm::Ask(const std::string& productId, std::function<void(bool confirmed)> done) {
    if (!done) return;
    if (!Settings::GetBool("store.desktop.confirm", true)) {
        done(true);
        return;
    }
    MsgBox* boxes = MsgBox::Instance();
    GameObject* box = boxes ? boxes->Show(MsgBox::MSGBOXTYPE::MsgBox_Two, Question(productId),
                                          [](GameObject* shown, GameObject* btn) {
                                              auto* q =
                                                  shown ? shown->GetComponent<PurchaseQuestion>() : nullptr;
                                              if (!q) return;
                                              // Only the button named "Yes" buys. The answer must
                                              // come before Close, or destroying the box would
                                              // report a cancel first.
                                              q->Answer(btn && btn->name() == "Yes");
                                              if (MsgBox* owner = MsgBox::Find()) owner->Close(shown);
                                          })
                            : nullptr;
    if (!box) {
        Log::Warning("StoreConfirm: no message box to ask with; the purchase is cancelled");
        done(false);
        return;
    }
    boxes->ChangeLabelButton(box, "Buy", "Cancel");
    DefaultFocus::Set(box, "Close");  // Enter must not spend money
    // done is moved only here, once the box exists; the failure branch above still needs it.
    box->AddComponent<PurchaseQuestion>()->_done = std::move(done);
}
