// Arithmetic on the game's counters (score, plays, combo, continues): a sum
// that would pass its top (the end of an int unless the counter has a lower
// one) stops there instead of wrapping round, so no count read from a save
// or grown in a long game overflows or leaves the range a save is read back in.
#pragma once

#include <climits>

namespace Saturate {

inline int Add(int value, int amount, int top = INT_MAX) {
    if (amount > 0 && value > top - amount) return value > top ? value : top;
    if (amount < 0 && value < INT_MIN - amount) return INT_MIN;
    return value + amount;
}

}  // namespace Saturate
