// What the services ask of the game, filled in at each game scene start: the
// purchase's loading popup and advertisement switch, sound pause and resume,
// instant messages and message boxes, the table manager, the desktop store's
// confirmation.
#pragma once

namespace GameServiceHooks {
void Install();
}  // namespace GameServiceHooks
