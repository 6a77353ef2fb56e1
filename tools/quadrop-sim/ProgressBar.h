// A one-line progress bar on a terminal: games done, rate and time left,
// redrawn at most ten times a second. Silent when the stream is no terminal.
#pragma once

#include <chrono>
#include <cstdio>

class ProgressBar {
  public:
    ProgressBar(std::FILE* out, bool enabled);
    void Update(long done, long total);
    void Finish();

  private:
    std::FILE* _out;
    bool _enabled;
    bool _drawn = false;
    std::chrono::steady_clock::time_point _start;
    std::chrono::steady_clock::time_point _last;
};
