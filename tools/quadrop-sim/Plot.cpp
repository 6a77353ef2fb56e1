/*
 * Draws a finished Report as PNG charts through PLplot. WriteAll drives the run: it clears old
 * pictures, collects the player names, gets an axis from ScoreAxis and hands it to ScoreHistogram,
 * then tries Sweep when a field was swept. Both drawing functions test their data first and open a
 * Page only after that, so a refused plot creates no file. The pl calls act on PLplot's current
 * stream, so they must run while the Page lives, and colour, width and line style stay set until
 * changed. Failure comes back as false with the reason in `error`.
 */
#include "tools/quadrop-sim/Plot.h"

#include <plplot.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 640;
// The bins share the axis evenly: on an axis from 0 to 400 each one is 10 points wide.
constexpr int kBins = 40;

// Colour map 0: 0 background, 1 axes and text, 2 ... series colours.
const int kSeries[][3] = {{31, 119, 180}, {255, 127, 14},  {44, 160, 44},   {214, 39, 40},  {148, 103, 189},
                          {140, 86, 75},  {227, 119, 194}, {127, 127, 127}, {188, 189, 34}, {23, 190, 207}};
// Counted from the table, so a colour added there is both loaded by Page and used by SeriesColour.
constexpr int kSeriesCount = sizeof kSeries / sizeof kSeries[0];

// Series past the end of the table start over: with ten colours, series 0 and series 10 both get
// index 2. Indices 0 and 1 stay free for the background and the text.
int SeriesColour(int i) {
    return 2 + i % kSeriesCount;
}

// One PNG page; PLplot keeps its state per stream, so one page at a time.
class Page {
  public:
    // Device, file name and geometry must be set before plinit, which opens the device with them.
    // The colours are set there too, so the first page already has the white background.
    explicit Page(const std::string& file) {
        plsdev("pngcairo");
        plsfnam(file.c_str());
        char geometry[32];
        std::snprintf(geometry, sizeof geometry, "%dx%d", kWidth, kHeight);
        plsetopt("geometry", geometry);
        plscolbg(255, 255, 255);
        plscol0(1, 30, 30, 30);
        for (int i = 0; i < kSeriesCount; ++i) plscol0(2 + i, kSeries[i][0], kSeries[i][1], kSeries[i][2]);
        plinit();
        plfontld(1);
        // A first argument of 0 keeps the default character height and changes only the scale.
        plschr(0.0, 0.9);
    }
    // Ends PLplot and completes the file, so the picture is whole only once the function that
    // holds the Page has returned.
    ~Page() { plend(); }
};

// Large values lose their decimals to keep labels short: 1234.6 becomes "1235", 12.34 becomes
// "12.3".
std::string Nice(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, std::fabs(v) >= 100 ? "%.0f" : "%.1f", v);
    return buf;
}

// Needs a colour for each label, because pllegend reads n entries from every array it is given.
// Line styles may be fewer or left out; the rest are solid.
void Legend(const std::vector<std::string>& labels, const std::vector<int>& colours,
            const std::vector<int>& lineStyles = {}) {
    const int n = static_cast<int>(labels.size());
    std::vector<PLINT> opts(n, PL_LEGEND_LINE), textColours(n, 1),
        lineColours(colours.begin(), colours.end()), styles(n, 1);
    for (int i = 0; i < n && i < int(lineStyles.size()); ++i) styles[size_t(i)] = lineStyles[size_t(i)];
    std::vector<PLFLT> widths(n, 3.0);
    // These pointers lead into the strings of `labels`, which must stay unchanged until pllegend
    // returns.
    std::vector<const char*> text;
    for (const std::string& l : labels) text.push_back(l.c_str());
    PLFLT w = 0, h = 0;
    // The zero row and column counts let PLplot arrange the entries. The null arrays belong to
    // boxes and symbols, which entries of the line kind do not use.
    pllegend(&w, &h, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
             PL_POSITION_TOP | PL_POSITION_RIGHT | PL_POSITION_INSIDE, 0.02, 0.02, 0.08, 0, 1, 1, 0, 0, n,
             opts.data(), 1.0, 0.8, 1.6, 0.0, textColours.data(), text.data(), nullptr, nullptr, nullptr,
             nullptr, lineColours.data(), styles.data(), widths.data(), nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

Plot::Axis Plot::ScoreAxis(const Report& report, const std::string& player) {
    std::vector<double> scores;
    for (const Report::Group& g : report.groups())
        if (player.empty() || g.player == player)
            for (const GameResult* r : g.games) scores.push_back(double(r->score));
    Axis axis;
    // Without scores the default range from 0 to 1 is returned, still a range that can be divided
    // into bins.
    if (scores.empty()) return axis;
    std::sort(scores.begin(), scores.end());
    axis.lo = scores.front();
    axis.max = scores.back();
    // A long tail would squeeze most games into a corner: the axis ends at the 99th percentile.
    const size_t p99 = std::min(scores.size() - 1, size_t(std::ceil(0.99 * double(scores.size()))) - 1);
    // With 150 scores the index is ceil(148.5) - 1 = 148, so one score lies beyond it. With 50 it
    // is 49, the last score, and nothing is cut.
    axis.hi = scores[p99];
    // When the range has no width, as with equal scores, it is widened by one point; otherwise the
    // bin width would be 0 and the histogram would divide by it.
    if (axis.hi <= axis.lo) axis.hi = axis.lo + 1;
    // Tested after the widening, so a highest score that fits into the added point does not count
    // as cut off.
    axis.clipped = axis.max > axis.hi;
    return axis;
}

// The caller passes the axis, so that pictures or groups can share one. Groups without games are
// left out here, which keeps the division by the number of games below valid.
bool Plot::ScoreHistogram(const Report& report, const std::vector<std::string>& players, const Axis& axis,
                          const std::string& file, std::string& error) {
    std::vector<const Report::Group*> groups;
    for (const Report::Group& g : report.groups())
        if (std::find(players.begin(), players.end(), g.player) != players.end() && !g.games.empty())
            groups.push_back(&g);
    if (groups.empty()) {
        error = "no games of " + (players.empty() ? std::string("any player") : players.front()) + " to plot";
        return false;
    }
    const double lo = axis.lo, hi = axis.hi;
    // On an axis from 0 to 400 a score of 57 falls into bin 5. A score of exactly 400 would give
    // bin 40, one past the end, and the clamp puts it into bin 39.
    const double width = (hi - lo) / kBins;
    double ymax = 0;
    std::vector<std::vector<double>> counts;
    for (const Report::Group* g : groups) {
        std::vector<double> c(kBins, 0.0);
        // Games past the end of the axis are counted in its last bin.
        for (const GameResult* r : g->games)
            c[std::clamp(static_cast<int>((r->score - lo) / width), 0, kBins - 1)] += 1.0;
        // Shares, so settings with different numbers of games compare.
        for (double& x : c) {
            x = 100.0 * x / static_cast<double>(g->games.size());
            // Each group kept has at least one game, so some bin is above zero and the vertical
            // axis gets a real height.
            ymax = std::max(ymax, x);
        }
        counts.push_back(std::move(c));
    }

    Page page(file);
    plcol0(1);
    // The 30 percent above the tallest bin leaves room for the legend and for the mean and median
    // lines, which rise to 1.08 times that height.
    plenv(lo, hi, 0.0, ymax * 1.3, 0, 0);
    const bool several = players.size() > 1;
    std::string title = "Score distribution, " +
                        (several ? std::string("all players") : "player " + players.front()) + " (" +
                        std::to_string(groups.front()->games.size()) + " games" +
                        (report.sweepKey().empty() ? "" : " per value of " + report.sweepKey()) + ")";
    pllab("score", "share of games (%)", title.c_str());
    // What the vertical lines are, and where the axis was cut.
    std::string note = "lines: mean (solid), median (dashes)";
    if (axis.clipped)
        note += "; axis cut at the 99th percentile, " + Nice(hi) + ", last bin holds the rest (max " +
                Nice(axis.max) + ")";
    plschr(0.0, 0.65);
    plmtex("t", 0.4, 0.5, 0.5, note.c_str());
    plschr(0.0, 0.9);
    std::vector<std::string> labels;
    std::vector<int> colours, styles;
    // Only a single group is filled; with several, the later areas would cover the earlier ones,
    // so they are drawn as coloured outlines.
    const bool filled = groups.size() == 1;
    for (size_t i = 0; i < groups.size(); ++i) {
        const int colour = SeriesColour(static_cast<int>(i));
        plcol0(colour);
        if (filled) {
            for (int b = 0; b < kBins; ++b) {
                PLFLT x[4] = {lo + b * width, lo + b * width, lo + (b + 1) * width, lo + (b + 1) * width};
                PLFLT y[4] = {0, counts[i][b], counts[i][b], 0};
                plfill(4, x, y);
            }
        }
        // Step outline of the histogram.
        std::vector<PLFLT> xs, ys;
        // The outline starts and ends on the base line, and two points per bin make the flat top
        // of each step.
        xs.push_back(lo);
        ys.push_back(0);
        for (int b = 0; b < kBins; ++b) {
            xs.push_back(lo + b * width);
            ys.push_back(counts[i][b]);
            xs.push_back(lo + (b + 1) * width);
            ys.push_back(counts[i][b]);
        }
        xs.push_back(hi);
        ys.push_back(0);
        const int line = filled ? 1 : colour;
        plwidth(filled ? 1.0 : 2.5);
        plcol0(line);
        plline(static_cast<int>(xs.size()), xs.data(), ys.data());
        // The mean (solid) and the median (dashes) as the legend draws them.
        const Summary s = groups[i]->Of(Report::Score);
        plwidth(2.0);
        for (const auto& [value, style] : {std::pair{s.mean, 1}, std::pair{s.median, 2}}) {
            // A long tail can pull the mean past the cut axis. Its line is then left out, but the
            // legend still gives the number.
            if (value < lo || value > hi) continue;
            PLFLT mx[2] = {value, value}, my[2] = {0, ymax * 1.08};
            pllsty(style);
            plline(2, mx, my);
        }
        // The dashes of the median would otherwise carry over to the next group's outline.
        pllsty(1);
        plwidth(1.0);
        // The label holds only what tells the groups apart: the player when several are drawn, the
        // setting when there is a sweep, and "all games" when neither applies.
        std::string name = several ? groups[i]->player : std::string();
        if (!report.sweepKey().empty())
            name += (name.empty() ? "" : ", ") + report.sweepKey() + " = " + groups[i]->setting;
        if (name.empty()) name = "all games";
        labels.push_back(name + ": mean " + Nice(s.mean) + ", median " + Nice(s.median));
        colours.push_back(line);
        styles.push_back(1);
    }
    plcol0(1);
    Legend(labels, colours, styles);
    return true;
}

// The map sorts by name, so `order` keeps the players as the report lists them; colours and legend
// follow it.
bool Plot::Sweep(const Report& report, const std::string& file, std::string& error) {
    std::map<std::string, std::vector<const Report::Group*>> byPlayer;
    std::vector<std::string> order;
    for (const Report::Group& g : report.groups()) {
        if (!byPlayer.count(g.player)) order.push_back(g.player);
        byPlayer[g.player].push_back(&g);
    }
    // Report makes a group for each pair of player and setting, so players listed once have as
    // many points as the first one tested here.
    if (order.empty() || byPlayer[order.front()].size() < 2) {
        error = "a sweep plot needs at least two values";
        return false;
    }
    // The setting is kept as text; strtod reads its leading number and gives 0 when there is none.
    auto xOf = [](const Report::Group* g) { return std::strtod(g->setting.c_str(), nullptr); };
    double xlo = 1e300, xhi = -1e300, smax = 0, tmax = 0;
    for (const auto& [player, groups] : byPlayer)
        for (const Report::Group* g : groups) {
            xlo = std::min(xlo, xOf(g));
            xhi = std::max(xhi, xOf(g));
            smax = std::max(smax, g->Of(Report::Score).p90);
            tmax = std::max(tmax, g->Of(Report::Seconds).p90);
        }
    // Settings that read as the same number would leave the axis without width.
    if (xhi <= xlo) xhi = xlo + 1;
    // Room for the end markers inside the frame.
    const double pad = 0.05 * (xhi - xlo);
    xlo -= pad;
    xhi += pad;

    Page page(file);
    // Splits the page into two panels, one above the other. Each plenv call moves on to the next,
    // so it must run exactly once per panel.
    plssub(1, 2);
    for (int panel = 0; panel < 2; ++panel) {
        const bool score = panel == 0;
        plcol0(1);
        plenv(xlo, xhi, 0.0, (score ? smax : tmax) * 1.1, 0, 0);
        const std::string title =
            score ? "Score against " + report.sweepKey() + " (line: mean, dashes: p10 and p90)"
                  : "Game length against " + report.sweepKey();
        pllab(report.sweepKey().c_str(), score ? "score" : "simulated seconds", title.c_str());
        std::vector<std::string> labels;
        std::vector<int> colours;
        for (size_t p = 0; p < order.size(); ++p) {
            const auto& groups = byPlayer[order[p]];
            std::vector<PLFLT> xs, mean, p10, p90;
            for (const Report::Group* g : groups) {
                const Summary s = g->Of(score ? Report::Score : Report::Seconds);
                xs.push_back(xOf(g));
                mean.push_back(s.mean);
                p10.push_back(s.p10);
                p90.push_back(s.p90);
            }
            const int colour = SeriesColour(static_cast<int>(p));
            plcol0(colour);
            plwidth(2.5);
            plline(static_cast<int>(xs.size()), xs.data(), mean.data());
            // The markers show which values were really played; the line between them only joins
            // them in the order of the groups.
            plpoin(static_cast<int>(xs.size()), xs.data(), mean.data(), 17);
            plwidth(1.0);
            pllsty(2);
            plline(static_cast<int>(xs.size()), xs.data(), p10.data());
            plline(static_cast<int>(xs.size()), xs.data(), p90.data());
            pllsty(1);
            labels.push_back(order[p]);
            colours.push_back(colour);
        }
        plcol0(1);
        Legend(labels, colours);
    }
    return true;
}

// Stops at the first failure; the pictures finished by then stay on disk and in `written`.
bool Plot::WriteAll(const Report& report, const std::string& dir, std::vector<std::string>& written,
                    std::string& error) {
    // Pictures of an earlier run in the same folder would pass for this run's.
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        const bool ours = name.size() > 4 && name.substr(name.size() - 4) == ".png" &&
                          (name.rfind("score_", 0) == 0 || name.rfind("sweep", 0) == 0);
        if (ours && entry.is_regular_file()) std::filesystem::remove(entry.path(), ec);
    }
    std::vector<std::string> players;
    for (const Report::Group& g : report.groups())
        if (std::find(players.begin(), players.end(), g.player) == players.end()) players.push_back(g.player);
    // One picture of every player on one score axis, so they compare at a glance.
    const Axis axis = ScoreAxis(report);
    // For a single player this picture would only repeat the one drawn below.
    if (players.size() > 1) {
        const std::string file = (std::filesystem::path(dir) / "score_all.png").string();
        if (!ScoreHistogram(report, players, axis, file, error)) return false;
        written.push_back(file);
    }
    // Each player gets an axis of its own here, so these pictures may cover other ranges than the
    // shared one.
    for (const std::string& p : players) {
        const std::string file = (std::filesystem::path(dir) / ("score_" + p + ".png")).string();
        if (!ScoreHistogram(report, {p}, ScoreAxis(report, p), file, error)) return false;
        written.push_back(file);
    }
    if (!report.sweepKey().empty()) {
        const std::string file =
            (std::filesystem::path(dir) / ("sweep" + report.sweepKey() + ".png")).string();
        // A sweep over one value is no failure: two players at one setting make two groups, and
        // the plot is skipped quietly. At three settings there are six groups, so an error is
        // passed on.
        std::string sweepError;
        if (Sweep(report, file, sweepError))
            written.push_back(file);
        else if (report.groups().size() > players.size())
            return error = sweepError, false;
    }
    return true;
}
