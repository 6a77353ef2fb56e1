// Connects the game to the notification service: registration, one local
// notification, cancelling and clearing, and remote notifications shown as
// an instant message. Lives on the scene director's object (or on its own
// long-lived object when there is no director).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"

class PushHandler : public Component {
    QD_COMPONENT(PushHandler)
  public:
    enum class HandlerDelegateType : int { InitializeEnd = 0 };
    using GameHandlerDelegate = std::function<void()>;

    // The one built at start-up (app/AppServices); null, with a warning, when none was.
    static PushHandler* Instance();

    std::string _deviceToken;

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

    // Stores `del` as the handler of the end of registration.
    void RegisterPush(GameHandlerDelegate del);
    // Further handlers of the end of registration, as an event.
    int AddInitializeEndHandler(GameHandlerDelegate handler);
    void RemoveInitializeEndHandler(int id);

    std::optional<std::string> GetDeviceToken() const;
    // Returns the service's identifier of the scheduled notification.
    std::string AddLocalPush(const std::string& title, const std::string& msg, int second);
    void CancelLocalPush(const std::string& pushID);
    void CancelAllLocalPush();
    void ClearPush();
    void LocalPush();

    void RegisterPushEnd();
    void RegisterEnd();

    // A new GUID in text form (random, not from the game's generator).
    static std::string NewGuid();

  private:
    void CallDelegate();

    GameHandlerDelegate _delegate;
    std::vector<std::pair<int, GameHandlerDelegate>> _handlers;
    int _nextHandler = 1;
    int _subscription = 0;
};
