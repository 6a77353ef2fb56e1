/*
 * Sorts the games of a run into groups of one player at one setting and writes them out in two
 * forms. PrintTable condenses each group through Group::Of, while WriteCsv goes over the single
 * games. The groups hold pointers into the caller's result vector, and the report itself keeps
 * only a reference to it. That vector must therefore outlive the report and must not grow or be
 * reordered meanwhile.
 */
#include "tools/quadrop-sim/Report.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "game/GameItem.h"

Report::Report(const std::vector<GameResult>& results, const std::vector<std::string>& players,
               const std::vector<std::string>& settings, const std::string& sweepKey)
    : _results(results), _players(players), _settings(settings), _sweepKey(sweepKey) {
    // Settings form the outer loop and players the inner one; the index computed below relies on
    // this order. Groups exist even for pairs without games.
    for (size_t s = 0; s < settings.size(); ++s)
        for (size_t p = 0; p < players.size(); ++p) _groups.push_back({players[p], settings[s], {}});
    for (const GameResult& r : results) {
        // With three players, player 1 at setting 2 goes to group 2 * 3 + 1 = 7. A result whose
        // index lies past the last group joins none, but still appears in the CSV.
        const size_t g = static_cast<size_t>(r.setting) * players.size() + static_cast<size_t>(r.player);
        if (g < _groups.size()) _groups[g].games.push_back(&r);
    }
}

// Gathers the figure anew at each call; nothing is cached.
Summary Report::Group::Of(double (*figure)(const GameResult&)) const {
    std::vector<double> v;
    v.reserve(games.size());
    for (const GameResult* r : games) v.push_back(figure(*r));
    return Stats::Of(std::move(v));
}

// For a figure of 0 or 1 the mean is the share: three ones in four games give 0.75.
double Report::Group::Share(double (*figure)(const GameResult&)) const {
    return Of(figure).mean;
}

namespace {
// The items of a mask from GameResult::itemsUsed, by button name, joined by '+'.
std::string ItemNames(unsigned mask) {
    // Names follow the order of GameItem::kAll, not the order of use, and an empty mask gives an
    // empty field.
    std::string out;
    for (PlayerProfile::eItem item : GameItem::kAll)
        if (mask & (1u << GameItem::Index(item))) {
            if (!out.empty()) out += '+';
            out += GameItem::ButtonName(item);
        }
    return out;
}

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}
}  // namespace

void Report::PrintTable(std::ostream& out) const {
    const std::string settingHead = _sweepKey.empty() ? "" : _sweepKey;
    char line[512];
    // The setting column is as wide as the swept key and vanishes without a sweep. The other
    // widths must match those of the row format below, or the columns drift apart.
    std::snprintf(line, sizeof line, "%-10s %*s%s %7s %8s %8s %8s %8s %7s %7s %6s %6s %6s %5s %5s\n",
                  "player", static_cast<int>(settingHead.size()), settingHead.c_str(),
                  settingHead.empty() ? "" : " ", "games", "mean", "median", "p10", "p90", "taps", "secs",
                  "big%", "combos", "hearts", "cont", "level");
    out << line;
    for (const Group& g : _groups) {
        const Summary score = g.Of(Score);
        std::snprintf(line, sizeof line,
                      "%-10s %*s%s %7ld %8.1f %8.1f %8.1f %8.1f %7.1f %7.1f %6.1f %6.2f %6.2f %5.2f %5.2f\n",
                      g.player.c_str(), static_cast<int>(settingHead.size()), g.setting.c_str(),
                      settingHead.empty() ? "" : " ", score.count, score.mean, score.median, score.p10,
                      score.p90, g.Of(Taps).mean, g.Of(Seconds).mean, 100.0 * g.Of(BigShare).mean,
                      g.Of(Combos).mean, g.Of(Hearts).mean, g.Of(Continues).mean, g.Of(Level).mean);
        out << line;
    }
    out << "(mean per game: taps, simulated seconds, big-block share of taps, combo taps, hearts gained, "
           "continues used, generator level reached)\n";
}

bool Report::WriteCsv(const std::string& file, std::string& error) const {
    // An existing file is replaced, not extended.
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    // The column names must stay in the order in which the loop below writes the values.
    out << "player,setting_key,setting_value,game,seed,score,taps,small_taps,big_taps,star_taps,big_star_"
           "taps,"
           "big_share,combo_taps,max_combo,hearts_gained,continues_used,level,seconds,frames,stuck,capped,"
           "special_chances,"
           "ad_item_offers,items_used\n";
    for (const GameResult& r : _results) {
        // An index past the list gives an empty field; the reference keeps the temporary string
        // alive for this pass of the loop.
        const std::string& player = r.player < static_cast<int>(_players.size()) ? _players[r.player] : "";
        const std::string& value = r.setting < static_cast<int>(_settings.size()) ? _settings[r.setting] : "";
        out << player << ',' << _sweepKey << ',' << value << ',' << r.game << ',' << r.seed << ',' << r.score
            << ',' << r.taps << ',' << r.smallTaps << ',' << r.bigTaps << ',' << r.starTaps << ','
            << r.bigStarTaps << ',' << Fixed(r.BigShare(), 4) << ',' << r.comboTaps << ',' << r.maxCombo
            << ',' << r.heartsGained << ',' << r.continuesUsed << ',' << r.level << ',' << Fixed(r.seconds, 3)
            << ',' << r.frames << ',' << (r.stuck ? 1 : 0) << ',' << (r.capped ? 1 : 0) << ','
            << r.specialChances << ',' << r.adItemOffers << ',' << ItemNames(r.itemsUsed) << '\n';
    }
    // A stream that failed on an earlier row stays failed, so this test after the loop still sees
    // it.
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}
