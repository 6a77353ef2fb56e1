// Screenshots compared with the committed reference images under tests/reference/.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/BuildPaths.h"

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

// Where a test writes its screenshot "quadrop_<name>.png": $QD_SHOT_DIR, else the temporary folder.
inline std::string ScreenshotPath(const std::string& name) {
    const char* dir = std::getenv("QD_SHOT_DIR");
    const std::filesystem::path folder = dir && *dir ? dir : std::filesystem::temp_directory_path();
    return (folder / ("quadrop_" + name + ".png")).string();
}

// Compares a saved screenshot with tests/reference/<name>.png (copied there first
// when QD_UPDATE_REFERENCE is set).
inline void ExpectMatchesReference(const std::string& shotFile, const std::string& name, double tolerance) {
    const std::string reference = std::string(SourceDir()) + "/tests/reference/" + name + ".png";
    if (std::getenv("QD_UPDATE_REFERENCE"))
        std::filesystem::copy_file(shotFile, reference, std::filesystem::copy_options::overwrite_existing);
    SDL_Surface* shot = IMG_Load(shotFile.c_str());
    SDL_Surface* ref = IMG_Load(reference.c_str());
    EXPECT_TRUE(shot);
    EXPECT_TRUE(ref) << "missing " << reference << " (run once with QD_UPDATE_REFERENCE=1)";
    if (shot && ref) {
        const double diff = MeanImageDifference(shot, ref);
        EXPECT_GE(diff, 0);
        EXPECT_LT(diff, tolerance) << "screenshot " << shotFile << " differs from " << reference;
    }
    SDL_FreeSurface(shot);
    SDL_FreeSurface(ref);
}
