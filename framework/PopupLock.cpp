/*
 * Shows a popup lock with an invisible dark layer and, if given a positive time, counts it down in
 * Update, then closes itself after a short delay.
 */
#include "framework/PopupLock.h"

#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "toolkit/UITexture.h"

QD_REGISTER_COMPONENT(PopupLock)

namespace {
constexpr float kCloseDelay = 0.1f;
}

void PopupLock::Show(float autoCloseTime) {
    PopupManager* manager = PopupManager::Instance();
    // An open lock is left as it is, so a second Show does not change its countdown.
    if (!manager || manager->IsOpenPopup<PopupLock>()) return;
    if (PopupLock* lock = manager->Show<PopupLock>(PopupManager::PopupAnimation::Open, true))
        lock->InitPopup(autoCloseTime);
}

void PopupLock::Close() {
    if (PopupManager* manager = PopupManager::Find())
        manager->Close<PopupLock>(PopupManager::PopupAnimation::Close);
}

void PopupLock::InitPopup(float autoCloseTime) {
    if (GameObject* holder = gameObject()->parent())
        if (GameObject* alpha = holder->Find("BackgroundAlpha"))
            if (UITexture* tex = alpha->GetComponent<UITexture>()) tex->SetAlpha(0.0f);
    _autoCloseTime = autoCloseTime;
}

void PopupLock::Update() {
    // Zero or less means no countdown; the lock then stays until it is closed elsewhere.
    if (_autoCloseTime <= 0.0f) return;
    _autoCloseTime -= Time::deltaTime();
    Time::KeepAwake(std::max(0.0f, _autoCloseTime));
    if (_autoCloseTime < 0.0f) {
        // Zero makes later updates return early, so the delayed close is scheduled once.
        _autoCloseTime = 0.0f;
        Invoke(&PopupLock::ClosePopup, kCloseDelay);
    }
}

void PopupLock::ClosePopup() {
    if (PopupManager* manager = PopupManager::Find())
        manager->Close(gameObject(), PopupManager::PopupAnimation::Close);
}
