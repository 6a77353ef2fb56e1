// Starts the app-platform SDK: checks its dependencies, then switches its
// analytics collection on.
#pragma once

#include "engine/Component.h"

class AppPlatformManager : public Component {
    QD_COMPONENT(AppPlatformManager)
  public:
    // The one built at start-up (app/AppServices); null, with a warning, when none was.
    static AppPlatformManager* Instance();

    bool isInit = false;        // the SDK is ready
    bool isProcessing = false;  // the start-up is running

    void Init();
    bool IsInit() const { return isInit; }
};
