// PNG plots of a run, drawn with PLplot's cairo PNG device: the score
// histogram of each player (one outline per setting when a field is swept),
// with several players one more of all of them on one score axis
// (score_all.png), each axis ending at the 99th percentile; and, for a sweep,
// mean score and mean game length against the swept value. Pictures of an
// earlier run in the folder are removed first.
#pragma once

#include <string>
#include <vector>

#include "tools/quadrop-sim/Report.h"

class Plot {
  public:
    // Writes the plots into `dir`; the files written are appended to `written`.
    static bool WriteAll(const Report& report, const std::string& dir, std::vector<std::string>& written,
                         std::string& error);

    struct Axis {
        double lo = 0, hi = 1;  // the plotted range
        double max = 1;         // the highest score
        bool clipped = false;   // scores above hi exist
    };
    // The score axis of the player's games (empty: every game of the run).
    static Axis ScoreAxis(const Report& report, const std::string& player = "");
    static bool ScoreHistogram(const Report& report, const std::vector<std::string>& players,
                               const Axis& axis, const std::string& file, std::string& error);
    static bool Sweep(const Report& report, const std::string& file, std::string& error);
};
