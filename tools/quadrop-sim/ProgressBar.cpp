/*
 * Redraws one text line in place from the counts passed to Update, and Finish ends that line with
 * a newline if one was drawn.
 */
#include "tools/quadrop-sim/ProgressBar.h"

#include <unistd.h>

#include <string>

ProgressBar::ProgressBar(std::FILE* out, bool enabled)
    : _out(out),
      _enabled(enabled && isatty(fileno(out))),
      _start(std::chrono::steady_clock::now()),
      _last(_start) {}

void ProgressBar::Update(long done, long total) {
    if (!_enabled || total <= 0) return;
    const auto now = std::chrono::steady_clock::now();
    // The first draw and the one at completion skip the 100 ms wait, so a short run still shows a
    // full bar.
    if (done < total && _drawn && now - _last < std::chrono::milliseconds(100)) return;
    _last = now;
    _drawn = true;
    constexpr int kWidth = 40;
    // Whole-number maths: 30 of 100 games fill 40 * 30 / 100 = 12 cells.
    const int filled = static_cast<int>(kWidth * done / total);
    const double elapsed = std::chrono::duration<double>(now - _start).count();
    const double rate = elapsed > 0 ? done / elapsed : 0;
    const double left = rate > 0 ? (total - done) / rate : 0;
    std::string bar(filled, '#');
    bar.append(kWidth - filled, '.');
    std::fprintf(_out, "\r[%s] %ld/%ld games  %.0f/s  %.0fs left ", bar.c_str(), done, total, rate, left);
    std::fflush(_out);
}

void ProgressBar::Finish() {
    if (_enabled && _drawn) std::fprintf(_out, "\n");
}
