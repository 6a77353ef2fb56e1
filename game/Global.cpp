#include "game/Global.h"

#include <SDL2/SDL_timer.h>

#include "engine/Engine.h"
#include "framework/Option.h"

Global& Global::Instance() {
    static Global instance;
    return instance;
}

const char* Global::Name(OPTION option) {
    switch (option) {
        case OPTION::Sound: return "Sound";
        case OPTION::HighScore: return "HighScore";
    }
    return "";
}

void Global::Init() {
    _isStartedGame = false;
    _gamePause = false;
    if (Engine::HasCurrent()) {
        Engine::Current().random().InitState(static_cast<uint32_t>(SDL_GetTicks()));
        Engine::Current().SetTargetFrameRate(60);
    }
}

std::string Global::GetOption(OPTION option, const std::string& defaultOption) const {
    return Option::GetOption(std::string_view(Name(option)), defaultOption);
}

void Global::SetOption(OPTION option, const std::string& value) {
    Option::SetOption(std::string_view(Name(option)), value);
}
