// Rumble on the first attached game controller, while SDL's game-controller
// subsystem is running; does nothing otherwise. Owns the controller it opened.
#pragma once

#include <cstdint>

struct _SDL_GameController;

class GameControllerRumble {
  public:
    GameControllerRumble() = default;
    GameControllerRumble(const GameControllerRumble&) = delete;
    GameControllerRumble& operator=(const GameControllerRumble&) = delete;
    ~GameControllerRumble();

    // Rumbles both motors at `strength` for `milliseconds`; false without a controller.
    bool Rumble(uint16_t strength, uint32_t milliseconds);
    // Stops a rumble of the controller already open.
    void Stop();

  private:
    _SDL_GameController* Controller();

    _SDL_GameController* _controller = nullptr;
};
