// assetgen: draws every sprite, atlas, texture and sound of the game from
// code and writes them into the resource tree.
//   assetgen <assets-dir> [--sheets <preview-dir>]
// The output is deterministic: the same bytes on every run.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetgen/AssetGenerator.h"

int main(int argc, char** argv) {
    std::string assets, sheets;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--sheets" && i + 1 < argc)
            sheets = argv[++i];
        else if (assets.empty())
            assets = a;
        else {
            std::fprintf(stderr, "usage: assetgen <assets-dir> [--sheets <preview-dir>]\n");
            return 2;
        }
    }
    if (assets.empty()) {
        std::fprintf(stderr, "usage: assetgen <assets-dir> [--sheets <preview-dir>]\n");
        return 2;
    }
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "assetgen: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    assetgen::AssetGenerator generator(assets, sheets);
    bool ok = generator.Run();
    IMG_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}
