// Test stand-in of the notification service: the shared bookkeeping, with
// remote notifications and registration results injected by the test
// (DeliverRemote, FinishRemoteRegistration) and a scriptable cancel failure.
#pragma once

#include "platform/NotificationServiceBase.h"

class FakeNotifications : public NotificationServiceBase {};
