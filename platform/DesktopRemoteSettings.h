// Desktop remote settings: a fetch answers "default values" on the next frame,
// unless the settings give remote values: "remote.assignmentId" and
// "remote.bools" ("Event1=true,Other=false"); either one makes the answer
// "remote values".
#pragma once

#include <memory>

#include "platform/RemoteSettingsBase.h"

class DesktopRemoteSettings : public RemoteSettingsBase {
  public:
    void FetchConfigs(const RemoteUserAttributes& user, const RemoteAppAttributes& app) override;

  private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
