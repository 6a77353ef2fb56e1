/*
 * Tries the clipboard first and falls back to the log, both when the clipboard is not available
 * and when it refuses the text, so the outcome tells where the text went.
 */
#include "platform/DesktopShareSheet.h"

#include "engine/Debug.h"
#include "engine/backend/sdl/Clipboard.h"

ShareSheet::Outcome DesktopShareSheet::ShareText(const std::string& text) {
    if (Clipboard::Available()) {
        std::string error;
        if (Clipboard::SetText(text, error)) {
            Debug::Log("Share: text copied to the clipboard");
            return Outcome::CopiedToClipboard;
        }
        Debug::LogWarning("Share: clipboard refused the text: " + error);
    }
    Debug::Log("Share: " + text);
    return Outcome::Logged;
}
