// One run of a progress gauge: from `_start` to `_end` on a bar whose full value is `_max`.
#pragma once

struct IncreaseGaugeData {
    int _start = 0;
    int _end = 0;
    int _max = 0;
};
