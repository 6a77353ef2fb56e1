/*
 * Draws a simulation report as PNG images with PLplot: a score histogram for each player and, for
 * a sweep, score and game length against the swept value. WriteAll calls the two plot functions
 * and collects the names of the files written. Each plot function first works out its groups and
 * axis ranges from the report and only then creates a Page, so a refusal for lack of data starts
 * no image. The Page sets up PLplot for the drawing calls that follow, and its destructor finishes
 * the file.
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
constexpr int kBins = 40;

// Colour map 0: 0 background, 1 axes and text, 2 ... series colours.
const int kSeries[][3] = {{31, 119, 180}, {255, 127, 14},  {44, 160, 44},   {214, 39, 40},  {148, 103, 189},
                          {140, 86, 75},  {227, 119, 194}, {127, 127, 127}, {188, 189, 34}, {23, 190, 207}};
constexpr int kSeriesCount = sizeof kSeries / sizeof kSeries[0];

int SeriesColour(int i) {
    // Skips the two reserved entries and starts over after the last series colour: with ten
    // colours, series 0 gets entry 2, series 9 gets 11 and series 10 gets 2 again.
    return 2 + i % kSeriesCount;
}

// One PNG page; PLplot keeps its state per stream, so one page at a time.
class Page {
  public:
    explicit Page(const std::string& file) {
        // Device, file name, size and colours are set before plinit, which opens the device with
        // them.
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
        plschr(0.0, 0.9);
    }
    // Ends the PLplot session, which completes the image, so the file is whole only once the Page
    // has gone out of scope.
    ~Page() { plend(); }
};

std::string Nice(double v) {
    char buf[64];
    // One decimal below 100 and none from there on: 12.34 becomes "12.3" and 123.4 becomes "123".
    std::snprintf(buf, sizeof buf, std::fabs(v) >= 100 ? "%.0f" : "%.1f", v);
    return buf;
}

// Both vectors need the same length: the entry count comes from `labels`, and PLplot reads that
// many colours.
void Legend(const std::vector<std::string>& labels, const std::vector<int>& colours) {
    const int n = static_cast<int>(labels.size());
    std::vector<PLINT> opts(n, PL_LEGEND_LINE), textColours(n, 1),
        lineColours(colours.begin(), colours.end()), styles(n, 1);
    std::vector<PLFLT> widths(n, 3.0);
    // Holds pointers into the strings of `labels`, which stay valid for the length of the call.
    std::vector<const char*> text;
    for (const std::string& l : labels) text.push_back(l.c_str());
    PLFLT w = 0, h = 0;
    pllegend(&w, &h, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
             PL_POSITION_TOP | PL_POSITION_RIGHT | PL_POSITION_INSIDE, 0.02, 0.02, 0.08, 0, 1, 1, 0, 0, n,
             opts.data(), 1.0, 0.8, 1.6, 0.0, textColours.data(), text.data(), nullptr, nullptr, nullptr,
             nullptr, lineColours.data(), styles.data(), widths.data(), nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

bool Plot::ScoreHistogram(const Report& report, const std::string& player, const std::string& file,
                          std::string& error) {
    std::vector<const Report::Group*> groups;
    for (const Report::Group& g : report.groups())
        if (g.player == player && !g.games.empty()) groups.push_back(&g);
    if (groups.empty()) {
        error = "no games of " + player + " to plot";
        return false;
    }
    // The limits start beyond any score, so the first game replaces both. All settings share them,
    // which makes their bins line up.
    double lo = 1e300, hi = -1e300;
    for (const Report::Group* g : groups)
        for (const GameResult* r : g->games) {
            lo = std::min(lo, double(r->score));
            hi = std::max(hi, double(r->score));
        }
    // If every game scored the same, the bin width would be 0 and the division below would break
    // down.
    if (hi <= lo) hi = lo + 1;
    const double width = (hi - lo) / kBins;
    double ymax = 0;
    std::vector<std::vector<double>> counts;
    for (const Report::Group* g : groups) {
        std::vector<double> c(kBins, 0.0);
        // The highest score would land one past the end: with scores from 0 to 400 the width is 10
        // and 400 / 10 = 40, so it is put into bin 39.
        for (const GameResult* r : g->games)
            c[std::min(kBins - 1, static_cast<int>((r->score - lo) / width))] += 1.0;
        // Shares, so settings with different numbers of games compare.
        for (double& x : c) {
            // With 200 games, a bin holding 5 of them shows 2.5 percent.
            x = 100.0 * x / static_cast<double>(g->games.size());
            ymax = std::max(ymax, x);
        }
        counts.push_back(std::move(c));
    }

    Page page(file);
    plcol0(1);
    // The factor leaves 15 percent of free space above the tallest bin.
    plenv(lo, hi, 0.0, ymax * 1.15, 0, 0);
    const std::string title = "Score distribution, player " + player + " (" +
                              std::to_string(groups.front()->games.size()) + " games" +
                              (report.sweepKey().empty() ? "" : " per value of " + report.sweepKey()) + ")";
    pllab("score", "share of games (%)", title.c_str());
    std::vector<std::string> labels;
    std::vector<int> colours;
    for (size_t i = 0; i < groups.size(); ++i) {
        const int colour = SeriesColour(static_cast<int>(i));
        plcol0(colour);
        // Bars are filled only for a single setting; with several, later ones would cover the
        // earlier.
        if (groups.size() == 1) {
            for (int b = 0; b < kBins; ++b) {
                PLFLT x[4] = {lo + b * width, lo + b * width, lo + (b + 1) * width, lo + (b + 1) * width};
                PLFLT y[4] = {0, counts[i][b], counts[i][b], 0};
                plfill(4, x, y);
            }
        }
        // Step outline of the histogram.
        std::vector<PLFLT> xs, ys;
        // The outline starts and ends on the axis, and each bin adds its left and right top
        // corner, so 40 bins give 82 points.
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
        plwidth(groups.size() == 1 ? 1.0 : 2.5);
        // A single histogram gets its outline in the text colour, to stand out from the filled
        // bars; several are told apart by series colour.
        plcol0(groups.size() == 1 ? 1 : colour);
        plline(static_cast<int>(xs.size()), xs.data(), ys.data());
        plwidth(1.0);
        const Summary s = groups[i]->Of(Report::Score);
        std::string label = report.sweepKey().empty() ? std::string("all games")
                                                      : report.sweepKey() + " = " + groups[i]->setting;
        label += ": mean " + Nice(s.mean) + ", median " + Nice(s.median);
        labels.push_back(label);
        colours.push_back(groups.size() == 1 ? 1 : colour);
    }
    plcol0(1);
    Legend(labels, colours);
    return true;
}

bool Plot::Sweep(const Report& report, const std::string& file, std::string& error) {
    // The map sorts players by name, so `order` keeps the sequence in which the report lists them,
    // for the series colours and the legend.
    std::map<std::string, std::vector<const Report::Group*>> byPlayer;
    std::vector<std::string> order;
    for (const Report::Group& g : report.groups()) {
        if (!byPlayer.count(g.player)) order.push_back(g.player);
        byPlayer[g.player].push_back(&g);
    }
    // The count is taken from the first player alone. The empty test has to come first, as front()
    // needs an element.
    if (order.empty() || byPlayer[order.front()].size() < 2) {
        error = "a sweep plot needs at least two values";
        return false;
    }
    // The setting is kept as text; strtod gives 0 for text that does not start with a number.
    auto xOf = [](const Report::Group* g) { return std::strtod(g->setting.c_str(), nullptr); };
    double xlo = 1e300, xhi = -1e300, smax = 0, tmax = 0;
    for (const auto& [player, groups] : byPlayer)
        for (const Report::Group* g : groups) {
            xlo = std::min(xlo, xOf(g));
            xhi = std::max(xhi, xOf(g));
            smax = std::max(smax, g->Of(Report::Score).p90);
            tmax = std::max(tmax, g->Of(Report::Seconds).p90);
        }
    // Keeps the x axis from having no extent when all values are equal.
    if (xhi <= xlo) xhi = xlo + 1;

    Page page(file);
    // One column with two rows; each plenv call below moves on to the next of the two panels.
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
            // Points are joined in the order the report lists the groups, without sorting them by
            // x.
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
            plpoin(static_cast<int>(xs.size()), xs.data(), mean.data(), 17);
            plwidth(1.0);
            // Dashes are for the percentile lines only. The style goes back to solid afterwards,
            // or the next player's mean would be dashed too.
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

// Stops at the first histogram that fails. `written` then still names the files finished before
// it.
bool Plot::WriteAll(const Report& report, const std::string& dir, std::vector<std::string>& written,
                    std::string& error) {
    std::vector<std::string> players;
    for (const Report::Group& g : report.groups())
        if (std::find(players.begin(), players.end(), g.player) == players.end()) players.push_back(g.player);
    for (const std::string& p : players) {
        const std::string file = (std::filesystem::path(dir) / ("score_" + p + ".png")).string();
        if (!ScoreHistogram(report, p, file, error)) return false;
        written.push_back(file);
    }
    if (!report.sweepKey().empty()) {
        const std::string file =
            (std::filesystem::path(dir) / ("sweep" + report.sweepKey() + ".png")).string();
        // Kept apart from `error` because a failed sweep plot is not always a failure of the whole
        // call. Two players with one value each make 2 groups, no more than the 2 players, so the
        // plot is left out and the call succeeds; with more groups than players the message is
        // passed on.
        std::string sweepError;
        if (Sweep(report, file, sweepError))
            written.push_back(file);
        else if (report.groups().size() > players.size())
            return error = sweepError, false;
    }
    return true;
}
