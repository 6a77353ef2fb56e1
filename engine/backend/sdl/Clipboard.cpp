/*
 * Forwards to SDL and turns its status codes into a bool plus error text.
 */
#include "engine/backend/sdl/Clipboard.h"

#include <SDL.h>

bool Clipboard::Available() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

bool Clipboard::SetText(const std::string& text, std::string& error) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}
