/*
 * Compiles a text drawing of a level into a layout. The lines are first gathered into a target
 * time and the rows of each layer; once the whole text is read, the rows are cut into 2 x 2 tiles
 * and the layout's own checks have the last word. The first failure ends the run and leaves its
 * place in the error, or 0, 0 when no single line is to blame. The caller's layout stays untouched
 * while lines are read, but a later failure can leave it partly filled.
 */
#include "board/MLayoutText.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace {

// The source line number is kept because skipped lines make it differ from the row index, and
// errors must name the line.
struct GridRow {
    int line = 0;
    std::string cells;
};

using Layer = std::vector<GridRow>;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// A grid row never starts with a lone filled cell, so "#" followed by a blank is free for comments.
bool isComment(const std::string& trimmed) {
    return trimmed[0] == '#' && (trimmed.size() == 1 || isBlank(trimmed[1]));
}

std::string withoutComment(const std::string& text) {
    size_t hash = text.find('#');
    return trim(hash == std::string::npos ? text : text.substr(0, hash));
}

// Cells past the end of a row or layer count as empty, so rows may differ in length. Any character
// but a dot or a space fills a cell.
bool isFilled(const Layer& layer, size_t row, size_t column) {
    if (row >= layer.size() || column >= layer[row].cells.size()) {
        return false;
    }
    char c = layer[row].cells[column];
    return c != '.' && c != ' ';
}

class Compiler {
public:
    Compiler(MLayout& layout, MLayoutTextError& error) : layout_(layout), error_(error) {}

    bool run(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        int lineNumber = 0;
        while (std::getline(in, line)) {
            ++lineNumber;
            // A carriage return left in place would count as a filled cell at the end of a grid
            // row.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (!readLine(line, lineNumber)) {
                return false;
            }
        }
        // Zero can stand for "not given" because readTarget() refuses it as a value.
        if (targetTime_ == 0) {
            return fail(0, 0, "no \"target\" line (the level's target time in seconds)");
        }
        return buildLayout();
    }

private:
    bool fail(int line, int column, const std::string& reason) {
        error_ = {line, column, reason};
        return false;
    }

    bool readLine(const std::string& line, int lineNumber) {
        std::string trimmed = trim(line);
        // Blank lines add no row, even inside a layer. An empty row has to be drawn with dots, or
        // the rows below it move up by one.
        if (trimmed.empty() || isComment(trimmed)) {
            return true;
        }
        std::string word = trimmed.substr(0, trimmed.find_first_of(" \t"));
        std::string rest = withoutComment(trimmed.substr(word.size()));
        if (word == "target") {
            return readTarget(rest, lineNumber);
        }
        if (word == "layer") {
            if (!rest.empty()) {
                // Columns are reported from 1: in "layer 2" the extra text is at index 6 and shown
                // as column 7.
                size_t extra = line.find_first_not_of(" \t", line.find("layer") + 5);
                return fail(lineNumber, static_cast<int>(extra) + 1, "unexpected text after \"layer\"");
            }
            layers_.emplace_back();
            return true;
        }
        if (layers_.empty()) {
            return fail(lineNumber, 1, "grid row before the first \"layer\" line");
        }
        // The untrimmed line is stored, since leading spaces are empty cells and the index in the
        // string becomes the tile's x.
        layers_.back().push_back({lineNumber, line});
        return true;
    }

    bool readTarget(const std::string& value, int lineNumber) {
        if (targetTime_ != 0) {
            return fail(lineNumber, 1, "second \"target\" line");
        }
        // At most five digits reach std::stol, so it cannot throw; 99999 gets through here and
        // fails the range test.
        bool digitsOnly =
            !value.empty() && value.size() <= 5 && value.find_first_not_of("0123456789") == std::string::npos;
        long seconds = digitsOnly ? std::stol(value) : 0;
        if (seconds < 1 || seconds > 65535) {
            return fail(lineNumber, 8, "target time must be a whole number of seconds from 1 to 65535");
        }
        targetTime_ = static_cast<uint16_t>(seconds);
        return true;
    }

    bool buildLayout() {
        layout_ = MLayout();
        layout_.targetTime = targetTime_;
        layout_.layers = static_cast<uint16_t>(layers_.size());
        if (layers_.size() > 65535) {
            return fail(0, 0, "more than 65535 layers");
        }
        for (size_t z = 0; z < layers_.size(); ++z) {
            if (!decomposeLayer(layers_[z], static_cast<uint16_t>(z))) {
                return false;
            }
        }
        if (layout_.records.empty()) {
            return fail(0, 0, "the layout holds no tiles");
        }
        // A tile at x also covers x + 1, so a largest x of 6 needs a width of 8. The limit of
        // 65533 in decomposeLayer() keeps the sum within 16 bits.
        layout_.width = static_cast<uint16_t>(layout_.maxX() + 2);
        layout_.height = static_cast<uint16_t>(layout_.maxY() + 2);
        std::vector<std::string> problems = layout_.problems();
        if (!problems.empty()) {
            return fail(0, 0, problems.front());
        }
        return true;
    }

    bool decomposeLayer(const Layer& layer, uint16_t z) {
        std::vector<std::vector<bool>> claimed(layer.size());
        for (size_t row = 0; row < layer.size(); ++row) {
            claimed[row].assign(layer[row].cells.size(), false);
        }
        // isFilled() must be asked first: its bounds test protects the look-up in claimed, which
        // has the same uneven row lengths.
        auto freeCell = [&](size_t row, size_t column) {
            return isFilled(layer, row, column) && !claimed[row][column];
        };
        for (size_t row = 0; row < layer.size(); ++row) {
            for (size_t column = 0; column < layer[row].cells.size(); ++column) {
                if (!freeCell(row, column)) {
                    continue;
                }
                int line = layer[row].line;
                int shownColumn = static_cast<int>(column) + 1;
                // Scanning runs by row, then column, so the first unclaimed filled cell has to be
                // the top left corner of a tile. Two rows of "####" give tiles at x 0 and 2; two
                // rows of "###" fail at column 3.
                if (!freeCell(row, column + 1) || !freeCell(row + 1, column) || !freeCell(row + 1, column + 1)) {
                    return fail(line, shownColumn,
                                "a tile starting here needs a 2 x 2 block of filled, unclaimed cells");
                }
                if (column > 65533 || row > 65533) {
                    return fail(line, shownColumn, "tile lies beyond column or row 65533");
                }
                claimed[row][column] = claimed[row][column + 1] = true;
                claimed[row + 1][column] = claimed[row + 1][column + 1] = true;
                // Records come out in ascending z, so the last one lies in the highest layer that
                // holds tiles, as MLayout::shadeLayers() needs.
                layout_.records.push_back({static_cast<uint16_t>(column), static_cast<uint16_t>(row), z});
            }
        }
        return true;
    }

    MLayout& layout_;
    MLayoutTextError& error_;
    // The index is the tile's z; a layer without tiles still counts towards the layout's layers.
    std::vector<Layer> layers_;
    uint16_t targetTime_ = 0;
};

}  // namespace

bool MLayoutText::compile(const std::string& text, MLayout& layout, MLayoutTextError& error) {
    return Compiler(layout, error).run(text);
}
