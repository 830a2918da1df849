#include "board/MHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The history in one line: each move by its first tile, a star where a reshuffle followed it, and
// a bar where the cursor stands (undone moves after it). "0* 2 | 4": two done, one to redo.
std::string describe(const MHistory& history) {
    std::string text;
    for (size_t i = 0; i <= history.moves().size(); ++i) {
        if (i == history.doneCount()) {
            text += text.empty() ? "|" : " |";
        }
        if (i == history.moves().size()) {
            break;
        }
        const MMove& move = history.moves()[i];
        text += (text.empty() ? "" : " ") + std::to_string(move.first) + (move.beforeReshuffle.empty() ? "" : "*");
    }
    return text;
}

// Plays a script on a history: p takes a new pair (tiles 0 and 1, then 2 and 3, ...), s reshuffles
// after the latest pair, u undoes, r redoes. Gives what the last undo or redo handed back: its
// move's first tile and whether it carries its reshuffle, or -1 for none.
std::pair<int, bool> play(MHistory& history, const std::string& script) {
    int nextTile = 0;
    std::pair<int, bool> handed{-1, false};
    for (const char step : script) {
        const MMove* move = nullptr;
        switch (step) {
            case 'p':
                history.record(MMove{nextTile, nextTile + 1, {}, {}});
                nextTile += 2;
                continue;
            case 's':
                if (MMove* latest = history.latest()) {
                    latest->beforeReshuffle = {MTileFace{9, 4, 12}};
                    latest->afterReshuffle = {MTileFace{9, 5, 20}};
                }
                continue;
            case 'u':
                move = history.undo();
                break;
            case 'r':
                move = history.redo();
                break;
            default:
                ADD_FAILURE() << "no step " << step;
                continue;
        }
        handed = move == nullptr ? std::pair{-1, false} : std::pair{move->first, !move->afterReshuffle.empty()};
    }
    return handed;
}

TEST(MHistory, UndoAndRedoWalkTheMovesAndANewPairDropsTheRedos) {
    struct Case {
        const char* script;
        const char* after;
        int handedFirst;  // the last undo's or redo's move, -1 for none
        bool handedReshuffle = false;
    };
    const Case cases[] = {
        {"", "|", -1},
        {"u", "|", -1},
        {"r", "|", -1},
        {"pp", "0 2 |", -1},
        {"ppu", "0 | 2", 2},
        {"ppuu", "| 0 2", 0},
        {"ppuuu", "| 0 2", -1},
        {"ppuur", "0 | 2", 0},
        {"ppurr", "0 2 |", -1},
        // A new pair after undos: what was undone cannot come back.
        {"ppup", "0 4 |", 2},
        {"ppuup", "4 |", 0},
        {"ppuupr", "4 |", -1},
        // The reshuffle belongs to the pair that caused it, and travels with it both ways.
        {"psp", "0* 2 |", -1},
        {"pspuu", "| 0* 2", 0, true},
        {"pspuur", "0* | 2", 0, true},
        {"pspuurr", "0* 2 |", 2, false},
        // After an undo the latest done pair is the one a reshuffle attaches to, never an undone one.
        {"ppus", "0* | 2", 2},
        {"pus", "| 0", 0},
        // A new pair after undoing a reshuffled one drops the reshuffle with it.
        {"psup", "2 |", 0, true},
    };
    for (const Case& c : cases) {
        MHistory history;
        const auto [first, reshuffle] = play(history, c.script);
        EXPECT_EQ(describe(history), c.after) << c.script;
        EXPECT_EQ(first, c.handedFirst) << c.script;
        EXPECT_EQ(reshuffle, c.handedReshuffle) << c.script;
        EXPECT_EQ(history.canUndo(), history.doneCount() > 0) << c.script;
        EXPECT_EQ(history.canRedo(), history.doneCount() < history.moves().size()) << c.script;
    }
}

TEST(MHistory, RestoreTakesASavedHistoryOnlyWithACursorInsideIt) {
    struct Case {
        size_t moves;
        size_t done;
        bool taken;
        const char* after;
    };
    const Case cases[] = {
        {0, 0, true, "|"},       {3, 0, true, "| 0 2 4"}, {3, 2, true, "0 2 | 4"},
        {3, 3, true, "0 2 4 |"}, {3, 4, false, "|"},      {0, 1, false, "|"},
    };
    for (const Case& c : cases) {
        MHistory history;
        play(history, "pp");  // whatever was there before goes
        std::vector<MMove> saved;
        for (size_t i = 0; i < c.moves; ++i) {
            saved.push_back(MMove{static_cast<int>(2 * i), static_cast<int>(2 * i + 1), {}, {}});
        }
        EXPECT_EQ(history.restore(saved, c.done), c.taken) << c.moves << " " << c.done;
        EXPECT_EQ(describe(history), c.after) << c.moves << " " << c.done;
    }
}

}  // namespace
