// Desktop notifications: scheduled local notifications are kept and can be
// cancelled; nothing is shown by the system, so nothing is ever delivered
// unless a developer tool delivers it (DeliverRemote, DeliverLocal).
#pragma once

#include "platform/NotificationServiceBase.h"

class DesktopNotifications : public NotificationServiceBase {};
