// Text is shaped per paragraph, wrapped on logical characters, then each line's runs are put
// in visual order; shaping once per paragraph is safe because lines only break at spaces or
// between CJK characters, where no glyph joins its neighbour.
#include "engine/text/TextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/text/FontCache.h"
#include "engine/text/GlyphCanvas.h"
#include "engine/text/LineBreaker.h"
#include "engine/text/TextLog.h"
#include "engine/text/TextShaper.h"

namespace lx {

namespace {

// The vertical offset points up from the baseline, so draw subtracts it from a row number that
// grows downwards.
struct LaidOutGlyph {
    uint32_t glyphId;
    float x;  // pen position from the line's left edge, pixels
    float yOffset;
};

struct LaidOutLine {
    std::vector<LaidOutGlyph> glyphs;
    float width = 0.0f;
};

// The part of one shaped run that falls on one line. Its glyphs are already in visual order, so
// reordering moves whole segments and leaves their insides alone.
struct Segment {
    int level;
    std::vector<ShapedGlyph> glyphs;
};

// Reverses every maximal sequence of segments at or above each odd level, highest level first.
void reorderByLevels(std::vector<Segment>& segments) {
    int highest = 0;
    // When no segment has an odd level this start value stays above the highest one, the loop
    // below does not run, and a purely left-to-right line keeps its order.
    int lowestOdd = 1000;
    for (const Segment& segment : segments) {
        highest = std::max(highest, segment.level);
        if (segment.level & 1) {
            lowestOdd = std::min(lowestOdd, segment.level);
        }
    }
    // Segments A0 B1 C2 D1 E0 (letter, level): level 2 reverses C alone, level 1 reverses B C D,
    // and the line reads A D C B E from left to right.
    for (int level = highest; level >= lowestOdd; --level) {
        for (size_t i = 0; i < segments.size();) {
            if (segments[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < segments.size() && segments[j].level >= level) {
                ++j;
            }
            std::reverse(segments.begin() + static_cast<long>(i), segments.begin() + static_cast<long>(j));
            i = j;
        }
    }
}

LaidOutLine layOutLine(const ShapedParagraph& paragraph, const LineRange& range) {
    std::vector<Segment> segments;
    for (const ShapedRun& run : paragraph.runs) {
        if (run.end <= range.start || run.start >= range.end) {
            continue;
        }
        Segment segment{run.level, {}};
        // A run can span several lines, so each line takes just the glyphs whose cluster lies in
        // its range, keeping their order. Trailing spaces lie outside the range and therefore add
        // nothing to the width that alignment uses.
        std::copy_if(
            run.glyphs.begin(), run.glyphs.end(), std::back_inserter(segment.glyphs),
            [&](const ShapedGlyph& glyph) { return glyph.cluster >= range.start && glyph.cluster < range.end; });
        segments.push_back(std::move(segment));
    }
    reorderByLevels(segments);
    LaidOutLine line;
    for (const Segment& segment : segments) {
        for (const ShapedGlyph& glyph : segment.glyphs) {
            // The width summed so far doubles as the pen: with advances 10 and 8 the glyphs stand
            // at 0 and 10 plus their own offsets, and the width ends at 18.
            line.glyphs.push_back({glyph.glyphId, line.width + glyph.xOffset, glyph.yOffset});
            line.width += glyph.xAdvance;
        }
    }
    return line;
}

// There is always at least one paragraph, and an empty line gives an empty one: "a\n\nb" yields
// "a", "" and "b". Carriage returns are dropped, so "\r\n" counts as a single break.
std::vector<std::u32string> splitParagraphs(const std::u32string& text) {
    std::vector<std::u32string> paragraphs(1);
    for (char32_t c : text) {
        if (c == U'\n') {
            paragraphs.emplace_back();
        } else if (c != U'\r') {
            paragraphs.back().push_back(c);
        }
    }
    return paragraphs;
}

// The numbers follow the order of both alignment enums: 0 is left or top, 1 centre, 2 right or
// bottom. Text larger than its box makes the free space negative, and -5 centred gives -3, so it
// sticks out on both sides.
float alignedOffset(float free, int alignment) {
    return alignment == 0 ? 0.0f : alignment == 1 ? std::floor(free / 2.0f) : free;
}

// Larger than any texture a GPU takes; a runaway text is cut here rather than eating memory.
constexpr int kMaxSide = 8192;

}  // namespace

// What drawing a laid-out text needs besides its measures, in pixels.
struct LaidOutText {
    TextStyle style;
    // Shared ownership keeps the font alive between layOut and a later draw, which reads its
    // metrics and face again.
    std::shared_ptr<FontFace> font;
    std::vector<LaidOutLine> lines;
    int boxWidth = 0;
    int boxHeight = 0;
    float textHeight = 0.0f;
    int padX = 0;
    int padY = 0;
    float outline = 0.0f;
    float blurPixels = 0.0f;
    int shadowDx = 0;
    int shadowDy = 0;
};

TextImage TextRasterizer::rasterize(const std::string& utf8, const TextStyle& style) {
    return draw(layOut(utf8, style));
}

TextLayout TextRasterizer::layOut(const std::string& utf8, const TextStyle& style) {
    const float ppp = style.pixelsPerPoint > 0.0f ? style.pixelsPerPoint : 1.0f;
    FontCache& cache = FontCache::instance();
    // Held until return, through shaping as well. draw takes the same mutex, which is not
    // recursive, so rasterize relies on this lock being released before draw starts.
    std::lock_guard<std::mutex> lock(cache.mutex());
    std::shared_ptr<FontFace> font = cache.face(style.fontPath, style.faceIndex, std::max(1.0f, style.fontSize * ppp));
    if (!font) {
        return TextLayout{TextImage{}, nullptr};
    }

    auto text = std::make_shared<LaidOutText>();
    text->style = style;
    text->font = font;
    std::vector<LaidOutLine>& lines = text->lines;
    const float maxWidth = style.boxWidth > 0.0f ? style.boxWidth * ppp : 0.0f;
    for (const std::u32string& paragraph : splitParagraphs(TextShaper::decodeUtf8(utf8))) {
        const ShapedParagraph shaped = TextShaper::shape(paragraph, *font, style.language);
        for (const LineRange& range : LineBreaker::wrap(shaped.text, shaped.advances, shaped.clusterStart, maxWidth)) {
            lines.push_back(layOutLine(shaped, range));
        }
    }
    // Splitting an empty string still yields one paragraph, so the line count and text height are
    // set to 0 by this flag and not by the number of lines.
    const bool blank = utf8.empty();
    float textWidth = 0.0f;
    for (const LaidOutLine& line : lines) {
        textWidth = std::max(textWidth, line.width);
    }
    // One line step fewer than there are lines, plus the ascent above the first baseline and the
    // descent below the last: 3 lines with a height of 30, ascent 22 and descent 6 give 88.
    const float textHeight =
        blank ? 0.0f : (static_cast<float>(lines.size()) - 1.0f) * font->lineHeight + font->ascender + font->descender;
    text->textHeight = textHeight;
    text->boxWidth = static_cast<int>(std::ceil(maxWidth > 0.0f ? maxWidth : textWidth));
    text->boxHeight = static_cast<int>(std::ceil(style.boxHeight > 0.0f ? style.boxHeight * ppp : textHeight));

    text->outline = std::max(0.0f, style.outlineWidth * ppp);
    text->blurPixels = style.shadow ? std::max(0.0f, style.shadowBlur * ppp) : 0.0f;
    text->shadowDx = style.shadow ? static_cast<int>(std::lround(style.shadowOffsetX * ppp)) : 0;
    // The style's y axis points up and bitmap rows go down, hence the sign change.
    text->shadowDy = style.shadow ? static_cast<int>(std::lround(-style.shadowOffsetY * ppp)) : 0;
    // Symmetric padding keeps the text's centre where it is with or without effects.
    text->padX = static_cast<int>(std::ceil(text->outline + text->blurPixels)) + std::abs(text->shadowDx);
    // With an outline of 2.5, a blur of 4 and a vertical shift of -3 pixels this is ceil(6.5) + 3
    // = 10 rows at the top and again at the bottom.
    text->padY = static_cast<int>(std::ceil(text->outline + text->blurPixels)) + std::abs(text->shadowDy);

    TextImage image;
    image.ok = true;
    image.lineCount = blank ? 0 : static_cast<int>(lines.size());
    // Half a pixel of slack: rounding of advances must not count as a cut.
    image.overflows = (maxWidth > 0.0f && textWidth > maxWidth + 0.5f) ||
                      (style.boxHeight > 0.0f && textHeight > style.boxHeight * ppp + 0.5f);
    image.width = text->boxWidth + 2 * text->padX;
    image.height = text->boxHeight + 2 * text->padY;
    // Only the bitmap shrinks; box and padding keep their values, so glyphs stay where they were
    // placed and whatever lies past the right or bottom edge is lost. The content size below is
    // taken from the cut bitmap.
    if (image.width > kMaxSide || image.height > kMaxSide) {
        textLog("TextRasterizer: text of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " pixels cut to " + std::to_string(kMaxSide) + " pixels a side");
        image.width = std::min(image.width, kMaxSide);
        image.height = std::min(image.height, kMaxSide);
    }
    image.contentWidth = static_cast<float>(image.width) / ppp;
    image.contentHeight = static_cast<float>(image.height) / ppp;
    image.textWidth = textWidth / ppp;
    image.textHeight = textHeight / ppp;
    image.paddingX = static_cast<float>(text->padX) / ppp;
    image.paddingY = static_cast<float>(text->padY) / ppp;
    return TextLayout{image, std::move(text)};
}

TextImage TextRasterizer::draw(const TextLayout& layout) {
    TextImage image = layout.measures;
    // A missing font leaves the lines null and ok false; a zero-sized bitmap keeps ok true. Either
    // way the pixels stay empty.
    if (!layout.lines || image.width == 0 || image.height == 0) {
        return image;
    }
    const LaidOutText& text = *layout.lines;
    const FontFace& font = *text.font;
    // The font's face is shared through the cache, and FreeType does not allow one face to be used
    // by two threads at once.
    std::lock_guard<std::mutex> lock(FontCache::instance().mutex());
    GlyphCanvas canvas(image.width, image.height, text.outline);
    const float top =
        static_cast<float>(text.padY) +
        alignedOffset(static_cast<float>(text.boxHeight) - text.textHeight, static_cast<int>(text.style.vAlign));
    for (size_t i = 0; i < text.lines.size(); ++i) {
        // Each baseline is computed from the top and then rounded, so rounding errors don't add
        // up: a line height of 30.4 gives steps of 30 and 61 from a whole first baseline, not 30
        // and 60.
        const float baseline = std::round(top + font.ascender + static_cast<float>(i) * font.lineHeight);
        const float left =
            static_cast<float>(text.padX) +
            alignedOffset(static_cast<float>(text.boxWidth) - text.lines[i].width, static_cast<int>(text.style.hAlign));
        for (const LaidOutGlyph& glyph : text.lines[i].glyphs) {
            canvas.drawGlyph(font.face, glyph.glyphId, left + glyph.x, baseline - glyph.yOffset);
        }
    }
    GlyphCanvas::Layers layers;
    layers.fill = text.style.color;
    layers.outline = text.style.outlineColor;
    layers.shadow = text.style.shadow;
    layers.shadowColor = text.style.shadowColor;
    layers.shadowDx = text.shadowDx;
    layers.shadowDy = text.shadowDy;
    // Offsets and blur are already in pixels and already zero without a shadow, matching the
    // padding that layOut reserved for them.
    layers.shadowBlur = text.blurPixels;
    image.rgba = canvas.composite(layers);
    return image;
}

void TextRasterizer::setLogSink(std::function<void(const std::string&)> sink) {
    setTextLogSink(std::move(sink));
}

}  // namespace lx
