// How the desktop advertisement networks show their house advertisement.
// The game layer sets `present` to put a full-screen advertisement on screen
// with the toolkit and to call `done(watched)` when the player closes it;
// without it the desktop networks finish the advertisement themselves after
// "ads.desktop.seconds" of simulated time, watched or skipped by the setting
// "ads.desktop.watched". `bannerVisible` (optional) shows or hides a banner.
#pragma once

#include <functional>
#include <string>

#include "engine/Settings.h"

struct HouseAdRequest {
    enum class Kind { Rewarded, Interstitial };
    std::string network;    // the network's tag
    std::string placement;  // placement or kind name
    Kind kind = Kind::Rewarded;
};

struct HouseAd {
    // "ads.desktop.seconds": the length of a desktop advertisement, 0 to 600
    // seconds (default 3); any other value gives the default with a warning.
    static float Seconds() { return Settings::GetFloat("ads.desktop.seconds", 3.0f, 0.0f, 600.0f); }
    // "ads.desktop.loadSeconds": how long one takes to load, 0 to 60 (default 0.5).
    static float LoadSeconds() { return Settings::GetFloat("ads.desktop.loadSeconds", 0.5f, 0.0f, 60.0f); }

    using Done = std::function<void(bool watched)>;
    std::function<void(const HouseAdRequest&, Done)> present;
    std::function<void(const std::string& network, bool visible)> bannerVisible;
};
