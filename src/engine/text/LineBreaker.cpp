/*
 * Cuts one paragraph into lines by adding up character advances until the next visible character
 * would pass the width. wrap remembers the latest place canBreakBefore allows and cuts there, or
 * between clusters if the line has none. Everything works on logical character indices, so text,
 * advances and clusterStart must have the same length, and the ranges returned index into that
 * text.
 */
#include "engine/text/LineBreaker.h"

#include <algorithm>

namespace lx {

namespace {

// Closing marks, small kana and the prolonged sound mark never begin a line.
bool isNoBreakBefore(char32_t c) {
    static constexpr std::u32string_view kChars =
        U"、。，．・：；？！ー…‥）」』】〕〉》〙〗｝］’”ゝゞ々〻ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
        U"ㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ゠〜～！％），．：；？］｝｡｣､･ｧｨｩｪｫｬｭｮｯｰ!%),.:;?]}";
    return kChars.find(c) != std::u32string_view::npos;
}

// Opening marks never end a line.
bool isNoBreakAfter(char32_t c) {
    static constexpr std::u32string_view kChars = U"（「『【〔〈《〘〖｛［‘“（［｛｢([{";
    return kChars.find(c) != std::u32string_view::npos;
}

size_t trimmedEnd(const std::u32string& text, size_t start, size_t end) {
    while (end > start && LineBreaker::isSpace(text[end - 1])) {
        --end;
    }
    return end;
}

// A cut inside an over-long word: the last cluster start after `start` at or before `limit`.
size_t forcedBreak(const std::vector<bool>& clusterStart, size_t start, size_t limit) {
    for (size_t b = limit; b > start; --b) {
        if (clusterStart[b]) {
            return b;
        }
    }
    // No cluster starts within the limit, so the cut moves on to the end of the first cluster. The
    // result is past start, which keeps wrap's loop moving.
    size_t b = start + 1;
    while (b < clusterStart.size() && !clusterStart[b]) {
        ++b;
    }
    return b;
}

}  // namespace

bool LineBreaker::isSpace(char32_t c) {
    // No-break space (U+00A0) is left out on purpose: it glues words.
    return c == U' ' || c == U'\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200B);
}

bool LineBreaker::isCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x318F) ||
           (c >= 0x31A0 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool LineBreaker::isHangul(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xFFA0 && c <= 0xFFDC);
}

bool LineBreaker::breaksBetweenCharacters(char32_t c) {
    // isCjk covers the Hangul ranges too, so they have to be taken out here.
    return isCjk(c) && !isHangul(c);
}

bool LineBreaker::canBreakBefore(const std::u32string& text, const std::vector<bool>& clusterStart, size_t index) {
    // An index inside a cluster is refused, since its characters share glyphs that cannot be
    // split.
    if (index == 0 || index >= text.size() || !clusterStart[index]) {
        return false;
    }
    const char32_t previous = text[index - 1];
    const char32_t current = text[index];
    // Spaces stay with the line before them: in "a  b" the one break is before b.
    if (isSpace(current)) {
        return false;
    }
    if (isSpace(previous)) {
        return true;
    }
    // One such character on either side is enough, so Latin next to a kanji may break. The
    // punctuation rules do not apply after a space, which has already returned.
    return (breaksBetweenCharacters(previous) || breaksBetweenCharacters(current)) && !isNoBreakBefore(current) &&
           !isNoBreakAfter(previous);
}

std::vector<LineRange> LineBreaker::wrap(const std::u32string& text, const std::vector<float>& advances,
                                         const std::vector<bool>& clusterStart, float maxWidth) {
    std::vector<LineRange> lines;
    // An empty paragraph still yields one empty range, so it takes up a line.
    if (maxWidth <= 0.0f || text.empty()) {
        lines.push_back({0, trimmedEnd(text, 0, text.size())});
        return lines;
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t lastBreak = 0;
        size_t end = text.size();
        float width = 0.0f;
        for (size_t j = start; j < text.size(); ++j) {
            if (j > start && canBreakBefore(text, clusterStart, j)) {
                lastBreak = j;
            }
            const float next = width + advances[j];
            // Spaces may hang past the edge, as they are trimmed later, and the first character is
            // accepted however wide. With advances of 10 and maxWidth 50, "aaa bbb" overflows at
            // index 5 (60 > 50), goes back to lastBreak 4, and gives the range [0, 3).
            if (j > start && !isSpace(text[j]) && next > maxWidth) {
                end = lastBreak > start ? lastBreak : forcedBreak(clusterStart, start, j);
                break;
            }
            width = next;
        }
        lines.push_back({start, trimmedEnd(text, start, end)});
        start = end;
        while (start < text.size() && isSpace(text[start])) {
            ++start;
        }
    }
    return lines;
}

}  // namespace lx
