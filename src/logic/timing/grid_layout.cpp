/*
 * Labels the grid in two layouts that split at 9 beats a bar: one beat a column up to 8, two beats
 * a column from 9 to 17. GridLayout edits the grid it is given, so it first calls GridLineReset to
 * clear what an earlier layout left behind. The split must agree with TwipsPerBeat, or the sound
 * blocks drift off the labelled beats.
 */
#include "logic/timing/grid_layout.h"

namespace tempolan {

GridLabels InitialGrid() {
    GridLabels g;
    g.caption = {"&0", "", "2", "3", "4", "+&1", "2", "3", "4", "+&2", "", "", ""};
    g.visible.fill(true);
    for (int i : {1, 10, 11, 12}) g.visible[static_cast<std::size_t>(i)] = false;
    for (int i = 0; i <= 32; ++i) g.lineWidth[static_cast<std::size_t>(i)] = i % 4 == 0 ? 2 : 1;
    for (int i : {0, 16, 32}) g.lineWidth[static_cast<std::size_t>(i)] = 4;
    return g;
}

void GridLineReset(GridLabels& g) {
    for (int i = 4; i <= 32; i += 4) g.lineWidth[static_cast<std::size_t>(i)] = 2;
    for (int i : {18, 22, 26, 30}) g.lineWidth[static_cast<std::size_t>(i)] = 1;
    for (int i : {1, 10, 11, 12}) g.caption[static_cast<std::size_t>(i)].clear();
}

void GridLayout(GridLabels& g, int beatsPerBar) {
    auto cap = [&g](int i) -> std::string& { return g.caption[static_cast<std::size_t>(i)]; };
    auto width = [&g](int i) -> int& { return g.lineWidth[static_cast<std::size_t>(i)]; };
    GridLineReset(g);
    if (beatsPerBar >= 1 && beatsPerBar <= 8) {
        // One column a beat; "+&n" marks the first beat of the next bars.
        int bar = 1;
        for (int col = 1; col <= 8; ++col) {
            int beat = col % beatsPerBar;  // 0: a bar line
            // Label 1 is an extra, so column 1 has label 2. With 3 beats, columns 1 to 8 read 2,
            // 3, +&1, 2, 3, +&2, 2, 3.
            cap(col + 1) = beat == 0 ? "+&" + std::to_string(bar++) : std::to_string(beat + 1);
        }
        switch (beatsPerBar) {
            case 2:
                for (int i : {8, 16, 24, 32}) width(i) = 4;
                break;
            case 3:
                for (int i : {12, 24}) width(i) = 4;
                break;
            case 4:
                for (int i : {16, 32}) width(i) = 4;
                break;
            case 5:
                width(20) = 4;
                break;
            case 6:
                width(24) = 4;
                break;
            case 7:
                width(28) = 4;
                break;
            case 8:
                for (int i : {8, 16, 24}) width(i) = 2;
                width(32) = 4;
                break;
            default:
                break;
        }
        return;
    }
    // Any other count ends here with the reset already done and the column captions as they were.
    if (beatsPerBar < 9 || beatsPerBar > 17) return;
    // Two beats a column: odd beats over the columns, even ones over the half columns.
    cap(2) = "3";
    cap(3) = "5";
    cap(4) = "7";
    cap(5) = "9";
    for (int i = 4; i <= 32; i += 4) width(i) = 1;
    // Columns past the end of the bar are blanked here; the table row below may then fill them
    // with the next bar's beats.
    cap(6) = beatsPerBar >= 11 ? "11" : "";
    cap(7) = beatsPerBar >= 13 ? "13" : "";
    cap(8) = beatsPerBar >= 15 ? "15" : "";
    cap(9) = beatsPerBar >= 17 ? "17" : "";
    for (int i : {10, 11, 12}) g.visible[static_cast<std::size_t>(i)] = true;
    struct Row {
        std::array<std::pair<int, const char*>, 4> captions;
        int line;
        int shown;
    };
    static const Row kRows[] = {
        {{{{1, "+&1"}, {10, "3"}, {11, "5"}, {12, "7"}}}, 18, 1},
        {{{{6, "+&1"}, {10, "2"}, {11, "4"}, {12, "6"}}}, 20, 6},
        {{{{10, "+&1"}, {11, "3"}, {12, "5"}, {-1, ""}}}, 22, 10},
        {{{{7, "+&1"}, {11, "2"}, {12, "4"}, {-1, ""}}}, 24, 7},
        {{{{11, "+&1"}, {12, "3"}, {-1, ""}, {-1, ""}}}, 26, 11},
        {{{{8, "+&1"}, {12, "2"}, {-1, ""}, {-1, ""}}}, 28, 8},
        {{{{12, "+&1"}, {-1, ""}, {-1, ""}, {-1, ""}}}, 30, 12},
        {{{{9, "+&1"}, {-1, ""}, {-1, ""}, {-1, ""}}}, 32, 9},
        {{{{9, "17"}, {-1, ""}, {-1, ""}, {-1, ""}}}, -1, 9},
    };
    const Row& row = kRows[beatsPerBar - 9];
    for (auto [index, text] : row.captions)
        if (index >= 0) cap(index) = text;
    if (row.line >= 0) width(row.line) = 4;
    // Starting from InitialGrid, this matters for 9 beats, where label 1 is still hidden.
    g.visible[static_cast<std::size_t>(row.shown)] = true;
}

int TwipsPerBeat(int beatsPerBar) {
    return beatsPerBar <= 8 ? 1000 : 500;
}

}  // namespace tempolan
