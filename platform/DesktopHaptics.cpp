#include "platform/DesktopHaptics.h"

#include <SDL.h>

DesktopHaptics::~DesktopHaptics() {
    if (_controller && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(_controller);
}

_SDL_GameController* DesktopHaptics::Controller() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        _controller = nullptr;  // the subsystem went down with its controllers
        return nullptr;
    }
    if (_controller && SDL_GameControllerGetAttached(_controller)) return _controller;
    if (_controller) SDL_GameControllerClose(_controller);
    _controller = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i) && (_controller = SDL_GameControllerOpen(i))) break;
    return _controller;
}

void DesktopHaptics::Haptic(HapticType type) {
    if (type == HapticType::None) return;
    ++_pulses;
    _last = type;
    if (_SDL_GameController* c = Controller()) {
        const bool heavy =
            type == HapticType::HeavyImpact || type == HapticType::RigidImpact || type == HapticType::Failure;
        const Uint16 strength = heavy ? 0xC000 : 0x6000;
        SDL_GameControllerRumble(c, strength, strength, heavy ? 120 : 60);
    }
}

void DesktopHaptics::Cancel() {
    if (_controller && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerRumble(_controller, 0, 0, 0);
}
