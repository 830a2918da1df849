#pragma once
// Greedy line filling: breaks after spaces and, for Japanese and Chinese, between characters,
// keeping closing punctuation off the start of a line (kinsoku). Korean puts spaces between
// its words, so Hangul breaks at spaces like Latin text.
#include <cstddef>
#include <string>
#include <vector>

namespace lx {

struct LineRange {
    size_t start = 0;  // logical characters [start, end), trailing spaces left out
    size_t end = 0;
};

class LineBreaker {
public:
    // maxWidth <= 0: one line. A word wider than maxWidth is cut between clusters.
    static std::vector<LineRange> wrap(const std::u32string& text, const std::vector<float>& advances,
                                       const std::vector<bool>& clusterStart, float maxWidth);

    // Whether a line may start at text[index] (index > 0).
    static bool canBreakBefore(const std::u32string& text, const std::vector<bool>& clusterStart, size_t index);

    static bool isSpace(char32_t c);
    static bool isCjk(char32_t c);
    // Hangul syllables and jamo, full and half width.
    static bool isHangul(char32_t c);
    // Chinese and Japanese: a line may end between any two such characters.
    static bool breaksBetweenCharacters(char32_t c);
};

}  // namespace lx
