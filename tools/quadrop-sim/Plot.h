// PNG plots of a run, drawn with PLplot's cairo PNG device: the score
// histogram of each player (one outline per setting when a field is swept)
// and, for a sweep, mean score and mean game length against the swept value.
#pragma once

#include <string>
#include <vector>

#include "tools/quadrop-sim/Report.h"

class Plot {
  public:
    // Writes the plots into `dir`; the files written are appended to `written`.
    static bool WriteAll(const Report& report, const std::string& dir, std::vector<std::string>& written,
                         std::string& error);

    static bool ScoreHistogram(const Report& report, const std::string& player, const std::string& file,
                               std::string& error);
    static bool Sweep(const Report& report, const std::string& file, std::string& error);
};
