// The design area every screen is laid out in: 720 x 1280 units, portrait.
// Windows, screenshots and the interface root scale it to fit.
#pragma once

struct DesignSize {
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 1280;
    static constexpr float kWidthF = static_cast<float>(kWidth);
    static constexpr float kHeightF = static_cast<float>(kHeight);
};
