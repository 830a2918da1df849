#pragma once
// Turns a UTF-8 string into an RGBA bitmap with the font's real metrics. Needs no window
// and no GL context, so labels measure and draw the same way headless and on screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lx {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

struct TextColor {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct TextStyle {
    std::string fontPath;         // full path of a .ttf/.otf/.ttc file
    float fontSize = 24.0f;       // in design points
    float pixelsPerPoint = 1.0f;  // the content scale factor: bitmaps are made at this density
    TextColor color;
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    float boxWidth = 0.0f;      // design points; > 0 wraps lines to this width
    float boxHeight = 0.0f;     // design points; > 0 fixes the height (vAlign places the text in it)
    float outlineWidth = 0.0f;  // design points; 0 = no outline
    TextColor outlineColor{0, 0, 0, 255};
    bool shadow = false;
    TextColor shadowColor{0, 0, 0, 255};
    float shadowOffsetX = 0.0f;  // design points, y up
    float shadowOffsetY = 0.0f;
    float shadowBlur = 0.0f;  // design points
    int faceIndex = 0;        // face inside a font collection (.ttc)
    std::string language;     // BCP 47 code ("ja", "zh-Hans") for language-specific glyph forms; may be empty
};

struct TextImage {
    bool ok = false;  // false: font missing or text could not be drawn (logged); size is then 0
    int width = 0;    // bitmap size in pixels
    int height = 0;
    std::vector<uint8_t> rgba;  // straight (not premultiplied) alpha, first row is the top
    float contentWidth = 0.0f;  // size in design points (bitmap size / pixelsPerPoint)
    float contentHeight = 0.0f;
    float textWidth = 0.0f;   // the widest laid-out line, design points
    float textHeight = 0.0f;  // the laid-out lines from the first one's ascent to the last one's descent
    float paddingX = 0.0f;    // design points added on the left and on the right for outline and shadow
    float paddingY = 0.0f;    // design points added at the top and at the bottom for outline and shadow
    int lineCount = 0;
    // The laid-out text does not fit the box: a line wider than boxWidth (a word that cannot
    // break) or the lines taller than boxHeight. Such text is cut at the box's edges.
    bool overflows = false;
};

struct LaidOutText;

// A text laid out in one style, to be measured and then drawn without being laid out again.
struct TextLayout {
    TextImage measures;                        // every field but the pixels (rgba stays empty)
    std::shared_ptr<const LaidOutText> lines;  // the placed glyphs and the style; null for no font
};

class TextRasterizer {
public:
    // Lays out and draws the text: shaping (Arabic joined, right to left), bidi runs,
    // wrapping in the box (CJK between characters), alignment, outline and shadow.
    static TextImage rasterize(const std::string& utf8, const TextStyle& style);
    // The first half of rasterize: the text shaped, wrapped and measured, nothing drawn.
    static TextLayout layOut(const std::string& utf8, const TextStyle& style);
    // The second half: the pixels of a laid-out text, in the style it was laid out in.
    static TextImage draw(const TextLayout& layout);

    // Where the rasteriser's one-line complaints go (a missing font); stderr until set.
    static void setLogSink(std::function<void(const std::string&)> sink);
};

}  // namespace lx
