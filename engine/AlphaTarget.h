// Something with an opacity that tweens and animation clips can drive
// (widgets and panels implement it).
#pragma once

class AlphaTarget {
  public:
    virtual ~AlphaTarget() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};
