// The remote settings of the tuning values: beside the game scene's
// GameFactor, it asks the device's remote settings for a configuration when it
// wakes and, when one comes from the server in this session, takes its
// assignment and its "Event1" switch into the factor. Cached and default
// answers change nothing.
#pragma once

#include "engine/Component.h"
#include "platform/RemoteSettings.h"

class GameFactor;

class GameFactorRemote : public Component {
    QD_COMPONENT(GameFactorRemote)
  public:
    // Attributes handed to the remote settings fetch; the game leaves them at zero.
    using userAttributes = RemoteUserAttributes;
    using appAttributes = RemoteAppAttributes;

    void Awake() override;
    void OnDestroy() override;

    void ApplyRemoteSettings(const RemoteSettings::ConfigResponse& configResponse);

  private:
    int _remoteHandler = 0;
};
