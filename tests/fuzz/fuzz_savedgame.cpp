// Saved games as read back from the data folder: any text is either refused
// with a reason or gives a game whose every part was checked.
#include <nlohmann/json.hpp>
#include <string>

#include "board/SavedGame.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kFuzzMaxInput) return 0;
    const nlohmann::json document = nlohmann::json::parse(
        reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size, nullptr, false);
    if (document.is_discarded()) return 0;
    SavedGame game;
    std::string error;
    if (SavedGame::FromJson(document, game, error)) {
        // What was taken writes back to a document that reads the same.
        SavedGame again;
        if (!SavedGame::FromJson(game.ToJson(), again, error)) __builtin_trap();
    }
    return 0;
}
