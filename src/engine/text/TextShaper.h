#pragma once
// One paragraph shaped with HarfBuzz: bidi levels from FriBidi, runs split by direction and
// script, glyphs in visual order inside each run, and the advance each character contributes.
#include <cstdint>
#include <string>
#include <vector>

namespace lx {

struct FontFace;

struct ShapedGlyph {
    uint32_t glyphId = 0;
    uint32_t cluster = 0;   // index of the first character of the glyph's cluster in the paragraph
    float xAdvance = 0.0f;  // pixels
    float xOffset = 0.0f;
    float yOffset = 0.0f;  // pixels, y up
};

struct ShapedRun {
    size_t start = 0;  // logical character range [start, end)
    size_t end = 0;
    int level = 0;                    // bidi embedding level: odd = right to left
    std::vector<ShapedGlyph> glyphs;  // visual order
};

struct ShapedParagraph {
    std::u32string text;
    std::vector<float> advances;     // per character; 0 for characters inside a cluster
    std::vector<bool> clusterStart;  // a line may break before this character
    std::vector<ShapedRun> runs;     // logical order
};

class TextShaper {
public:
    static ShapedParagraph shape(const std::u32string& paragraph, const FontFace& font, const std::string& language);

    // Code points of the UTF-8 text; malformed bytes become U+FFFD.
    static std::u32string decodeUtf8(const std::string& utf8);
};

}  // namespace lx
