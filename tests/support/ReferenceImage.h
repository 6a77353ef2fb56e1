// Screenshots compared with the committed reference images under tests/reference/.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <string>

// Mean absolute difference per colour channel (alpha ignored), 0..255; -1 when
// either picture is missing or the sizes differ.
inline double MeanImageDifference(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return -1;
    SDL_Surface* ca = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* cb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    if (!ca || !cb) {
        SDL_FreeSurface(ca);
        SDL_FreeSurface(cb);
        return -1;
    }
    double sum = 0;
    for (int y = 0; y < ca->h; ++y) {
        const auto* ra = static_cast<const uint8_t*>(ca->pixels) + y * ca->pitch;
        const auto* rb = static_cast<const uint8_t*>(cb->pixels) + y * cb->pitch;
        for (int x = 0; x < ca->w * 4; ++x)
            if (x % 4 != 3) sum += std::abs(int(ra[x]) - int(rb[x]));
    }
    const double n = double(ca->w) * ca->h * 3;
    SDL_FreeSurface(ca);
    SDL_FreeSurface(cb);
    return sum / n;
}

inline double MeanImageDifference(const std::string& fileA, const std::string& fileB) {
    SDL_Surface* a = IMG_Load(fileA.c_str());
    SDL_Surface* b = IMG_Load(fileB.c_str());
    const double d = MeanImageDifference(a, b);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return d;
}
