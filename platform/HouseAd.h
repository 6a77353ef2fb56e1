// How the desktop advertisement networks show their house advertisement.
// The game layer sets `present` to put a full-screen advertisement on screen
// with the toolkit and to call `done(watched)` when the player closes it;
// without it the desktop networks finish the advertisement themselves after
// "ads.desktop.seconds" of simulated time, watched or skipped by the setting
// "ads.desktop.watched". `bannerVisible` (optional) shows or hides a banner.
#pragma once

#include <functional>
#include <string>

struct HouseAdRequest {
    enum class Kind { Rewarded, Interstitial };
    std::string network;    // the network's tag
    std::string placement;  // placement or kind name
    Kind kind = Kind::Rewarded;
};

struct HouseAd {
    using Done = std::function<void(bool watched)>;
    std::function<void(const HouseAdRequest&, Done)> present;
    std::function<void(const std::string& network, bool visible)> bannerVisible;
};
