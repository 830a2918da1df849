/*
 * Turns KMahjongg text into a layout in two stages. Reader::run goes through the lines once,
 * checks the version line, takes board sizes and keeps the rows; only when all lines are in does
 * placeTiles search them for tiles and hand each one to the MLayoutBuilder, whose finish writes
 * the result. The stages share the rows and the board size, so the size must be settled before the
 * first row. The first fault ends the run, and the caller's layout is then left untouched.
 */
#include "board/MKmahjonggLayout.h"

#include "board/MLayoutBuilder.h"

#include <sstream>
#include <vector>

namespace {

constexpr const char* kMagic = "kmahjongg-layout-v";

// Blank and comment lines are not kept, so a row's index differs from its place in the file; line
// remembers that place for error messages.
struct Row {
    int line = 0;
    std::string cells;
};

// The defaults are the fixed board of version 1.0; a 1.1 file that leaves out a size line keeps
// the default for it.
struct BoardSize {
    int width = 32;
    int height = 16;
    int depth = 0;  // 0: as many layers as the rows make (version 1.0 gives no depth)
};

// "w32", "h16" or "d5" of version 1.1; false when the line is none of them.
bool readSizeLine(const std::string& line, BoardSize& size, int& value) {
    if (line.size() < 2 || (line[0] != 'w' && line[0] != 'h' && line[0] != 'd')) {
        return false;
    }
    value = 0;
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] < '0' || line[i] > '9' || value > MLayoutBuilder::kMaxCoordinate) {
            // A malformed number such as "w3x" still returns true, with -1, so that readLine
            // reports a bad size instead of taking the line for a row.
            value = -1;
            return true;
        }
        value = value * 10 + (line[i] - '0');
    }
    (line[0] == 'w' ? size.width : line[0] == 'h' ? size.height : size.depth) = value;
    return true;
}

// "1" is left out on purpose: it starts a tile of its own and cannot serve as another tile's
// corner.
bool isCorner(char c) {
    return c >= '2' && c <= '4';
}

// Serves a single text: rows and placed tiles pile up in its fields and are not cleared between
// runs.
class Reader {
public:
    explicit Reader(MLayoutTextError& error) : error_(error) {}

    bool run(const std::string& text, MLayout& layout) {
        std::istringstream in(text);
        std::string line;
        int number = 0;
        bool sawMagic = false;
        while (std::getline(in, line)) {
            ++number;
            // Removes CRLF endings and trailing blanks, which would otherwise spoil the version
            // comparison and count as cells of a row.
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
                line.pop_back();
            }
            if (!sawMagic) {
                if (line != "kmahjongg-layout-v1.0" && line != "kmahjongg-layout-v1.1") {
                    return fail(number, 1, "not a KMahjongg layout of version 1.0 or 1.1");
                }
                version11_ = line.back() == '1';
                sawMagic = true;
            } else if (!readLine(line, number)) {
                return false;
            }
        }
        if (!sawMagic) {
            return fail(0, 0, "the file is empty");
        }
        return placeTiles() && builder_.finish(layout, error_);
    }

private:
    bool fail(int line, int column, const std::string& reason) {
        error_ = {line, column, reason};
        return false;
    }

    bool readLine(const std::string& line, int number) {
        if (line.empty() || line[0] == '#') {
            return true;
        }
        int value = 0;
        // Size lines count only before the first row, because the height decides which layer a row
        // falls in. After that, a line starting with "w" is checked as a row and refused for its
        // characters.
        if (version11_ && rows_.empty() && readSizeLine(line, size_, value)) {
            if (value < 1) {
                return fail(number, 2, "a board size from 1 to " + std::to_string(MLayoutBuilder::kMaxCoordinate));
            }
            return true;
        }
        if (static_cast<int>(line.size()) > size_.width) {
            return fail(number, size_.width + 1,
                        "the row is longer than the board's " + std::to_string(size_.width) + " cells");
        }
        for (size_t column = 0; column < line.size(); ++column) {
            if (line[column] != '.' && (line[column] < '1' || line[column] > '4')) {
                return fail(number, int(column) + 1, std::string("unexpected character '") + line[column] + "'");
            }
        }
        // With d5 and h16 the board holds 80 rows, so the 81st is refused. Without a depth the
        // layers grow with the rows.
        if (size_.depth > 0 && static_cast<int>(rows_.size()) >= size_.depth * size_.height) {
            return fail(number, 1, "more rows than the board's " + std::to_string(size_.depth) + " layers hold");
        }
        rows_.push_back({number, line});
        return true;
    }

    // Anything past the end of a row or past the last row reads as empty, so short rows need no
    // padding and placeTiles can look right and down without bounds checks.
    char cell(size_t row, size_t column) const {
        return row < rows_.size() && column < rows_[row].cells.size() ? rows_[row].cells[column] : '.';
    }

    // Every "1" starts a tile whose other three corners must follow; a corner left over belongs
    // to no tile.
    bool placeTiles() {
        // Not zero, so the divisions below hold: it is 16 unless a size line set it, and readLine
        // refuses values under 1.
        const auto height = static_cast<size_t>(size_.height);
        std::vector<std::string> claimed(rows_.size());
        for (size_t row = 0; row < rows_.size(); ++row) {
            claimed[row].assign(rows_[row].cells.size(), 0);
        }
        for (size_t row = 0; row < rows_.size(); ++row) {
            for (size_t column = 0; column < rows_[row].cells.size(); ++column) {
                if (rows_[row].cells[column] != '1') {
                    continue;
                }
                // The peers' own files now and then swap the corners "2", "3" and "4" of a tile;
                // its "1" alone says where the tile lies, the rest only has to be there.
                const bool sameLayer = (row + 1) % height != 0;
                // The row below a layer's last one belongs to the next layer: at height 16, row 15
                // ends layer 0 and row 16 opens layer 1, so no tile may start in row 15.
                if (!sameLayer || !isCorner(cell(row, column + 1)) || !isCorner(cell(row + 1, column + 1)) ||
                    !isCorner(cell(row + 1, column))) {
                    return fail(rows_[row].line, int(column) + 1,
                                "a tile's corner \"1\" lacks its three other corners beside and below it");
                }
                // These cells exist, since cell() just found corners there. Two tiles can claim
                // the same cell, as with a "1" at row 0, column 1 and another at row 1, column 0;
                // the builder then refuses the second as an overlap.
                claimed[row][column] = claimed[row][column + 1] = 1;
                claimed[row + 1][column] = claimed[row + 1][column + 1] = 1;
                // At height 16, row 37 becomes y 5 on layer 2.
                if (!builder_.add(int(column), int(row % height), int(row / height), rows_[row].line, error_)) {
                    return false;
                }
            }
        }
        for (size_t row = 0; row < rows_.size(); ++row) {
            for (size_t column = 0; column < rows_[row].cells.size(); ++column) {
                if (rows_[row].cells[column] != '.' && claimed[row][column] == 0) {
                    return fail(rows_[row].line, int(column) + 1, "a tile corner that belongs to no tile");
                }
            }
        }
        return true;
    }

    MLayoutTextError& error_;
    bool version11_ = false;
    BoardSize size_;
    std::vector<Row> rows_;
    MLayoutBuilder builder_;
};

}  // namespace

bool MKmahjonggLayout::isLayout(const std::string& text) {
    // Looks at the prefix alone, so a file of another version is still recognised here and gets
    // the reader's message about versions.
    return text.rfind(kMagic, 0) == 0;
}

bool MKmahjonggLayout::parse(const std::string& text, MLayout& layout, MLayoutTextError& error) {
    return Reader(error).run(text, layout);
}
