/*
 * Forwards calls from the services to functions that the game layer supplies, all held in one
 * shared object.
 */
#include "services/ServiceHooks.h"

ServiceHooks& ServiceHooks::Get() {
    // Built on the first call, so initialisers in other source files can fill hooks in any order.
    static ServiceHooks hooks;
    return hooks;
}

void ServiceHooks::Reset() {
    // Assigns over the same object, so references obtained from Get stay valid and see the emptied
    // hooks.
    Get() = ServiceHooks();
}

void ServiceHooks::PauseSound() {
    if (Get().pauseSound) Get().pauseSound();
}
void ServiceHooks::ResumeSound() {
    if (Get().resumeSound) Get().resumeSound();
}
void ServiceHooks::ShowLoading(bool show) {
    if (Get().showLoading) Get().showLoading(show);
}
void ServiceHooks::SetNoAds() {
    if (Get().setNoAds) Get().setNoAds();
}
void ServiceHooks::ShowInstantMessage(const std::string& text, float seconds) {
    if (Get().showInstantMessage) Get().showInstantMessage(text, seconds);
}
void ServiceHooks::ShowMessageBox(const MessageBoxRequest& request) {
    if (Get().showMessageBox) Get().showMessageBox(request);
}
void ServiceHooks::EnsureTableManager() {
    if (Get().ensureTableManager) Get().ensureTableManager();
}
