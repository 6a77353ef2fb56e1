#include "platform/DesktopShareSheet.h"

#include <SDL.h>

#include "engine/Debug.h"

ShareSheet::Outcome DesktopShareSheet::ShareText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (SDL_SetClipboardText(text.c_str()) == 0) {
            Debug::Log("Share: text copied to the clipboard");
            return Outcome::CopiedToClipboard;
        }
        Debug::LogWarning(std::string("Share: clipboard refused the text: ") + SDL_GetError());
    }
    Debug::Log("Share: " + text);
    return Outcome::Logged;
}
