/*
 * Keeps one game controller open between rumbles and looks for another when it is gone. Rumble
 * goes through Controller, which may open a device; Stop uses just the one already held. Both
 * touch the handle only while SDL's subsystem runs, since its shutdown invalidates it.
 */
#include "engine/backend/sdl/GameControllerRumble.h"

#include <SDL.h>

GameControllerRumble::~GameControllerRumble() {
    if (_controller && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(_controller);
}

_SDL_GameController* GameControllerRumble::Controller() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        _controller = nullptr;  // the subsystem went down with its controllers
        return nullptr;
    }
    if (_controller && SDL_GameControllerGetAttached(_controller)) return _controller;
    // An unplugged controller is closed before the scan, so another one can take over.
    if (_controller) SDL_GameControllerClose(_controller);
    _controller = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i) && (_controller = SDL_GameControllerOpen(i))) break;
    return _controller;
}

bool GameControllerRumble::Rumble(uint16_t strength, uint32_t milliseconds) {
    _SDL_GameController* c = Controller();
    if (!c) return false;
    SDL_GameControllerRumble(c, strength, strength, milliseconds);
    return true;
}

void GameControllerRumble::Stop() {
    if (_controller && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerRumble(_controller, 0, 0, 0);
}
