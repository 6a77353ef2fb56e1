// Boards drawn as text for the rules' tests: eight rows, top row first, one
// character per column. "B", "G", "R" blue, green and red blocks; "b", "g",
// "r" the same with ice; "1", "2", "3" blue, green and red with a heart; "S" a
// star; "." an empty cell. 2 x 2 squares of one kind merge as the board is made.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "board/core/BoardCore.h"

inline std::array<CoreCell, BoardCore::kCells> CoreCells(const std::vector<std::string>& rowsTopFirst) {
    std::array<CoreCell, BoardCore::kCells> cells{};
    for (int r = 0; r < BoardCore::kRows && r < static_cast<int>(rowsTopFirst.size()); ++r) {
        const int row = BoardCore::kRows - 1 - r;
        const std::string& line = rowsTopFirst[r];
        for (int col = 0; col < BoardCore::kCols && col < static_cast<int>(line.size()); ++col) {
            CoreCell c;
            const char ch = line[col];
            switch (ch) {
                case 'B':
                case 'b':
                case '1':
                    c.color = CoreCell::Blue;
                    break;
                case 'G':
                case 'g':
                case '2':
                    c.color = CoreCell::Green;
                    break;
                case 'R':
                case 'r':
                case '3':
                    c.color = CoreCell::Red;
                    break;
                case 'S':
                    c.color = CoreCell::StarColor;
                    break;
                default:
                    continue;
            }
            c.kind = ch == 'S' ? CoreCell::Kind::Star : CoreCell::Kind::Normal;
            if (ch == 'b' || ch == 'g' || ch == 'r') c.ice = 1;
            if (ch == '1' || ch == '2' || ch == '3') c.hearts = 1;
            cells[BoardCore::Index(row, col)] = c;
        }
    }
    return cells;
}

inline BoardCore CoreBoard(const std::vector<std::string>& rowsTopFirst, CoreTuning tuning = {},
                           uint32_t seed = 7) {
    return BoardCore::Arranged(tuning, seed, CoreCells(rowsTopFirst));
}

inline int CountEvents(const BoardResult& r, BoardEvent::Type type) {
    int n = 0;
    for (const BoardEvent& e : r.events) n += e.type == type ? 1 : 0;
    return n;
}
