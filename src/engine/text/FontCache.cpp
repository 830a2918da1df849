/*
 * Loads fonts through FreeType, pairs each with a HarfBuzz font and keeps the recently used ones.
 * face searches the list and calls load on a miss; failures are not cached, so they are tried
 * again at each request. No function here takes mutex(), so callers must hold it themselves.
 */
#include "engine/text/FontCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>

#include <cmath>
#include <filesystem>

#include "engine/text/TextLog.h"

namespace lx {

FontFace::~FontFace() {
    // The HarfBuzz font holds its own reference to the face, so each is released separately.
    if (hbFont) {
        hb_font_destroy(hbFont);
    }
    if (face) {
        FT_Done_Face(face);
    }
}

FontCache& FontCache::instance() {
    static FontCache cache;
    return cache;
}

FontCache::FontCache() {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        textLog("TextRasterizer: FreeType could not start");
    }
}

FontCache::~FontCache() {
    // Cached faces must go first, since closing the library destroys the faces still open in it.
    entries_.clear();
    if (library_) {
        FT_Done_FreeType(library_);
    }
}

std::shared_ptr<FontFace> FontCache::face(const std::string& path, int faceIndex, float pixelSize) {
    // Sizes are compared in 64ths of a pixel: 12.5 becomes 800, and so does 12.501.
    const long size26_6 = std::lround(pixelSize * 64.0f);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->path == path && it->faceIndex == faceIndex && it->size26_6 == size26_6) {
            // Splicing moves the node without invalidating the iterator read next.
            entries_.splice(entries_.begin(), entries_, it);
            return it->face;
        }
    }
    auto loaded = load(path, faceIndex, size26_6);
    if (!loaded) {
        return nullptr;
    }
    entries_.push_front(Entry{path, faceIndex, size26_6, loaded});
    // Drops the least recently used entry; a caller still holding that font keeps it alive.
    if (entries_.size() > kMaxEntries) {
        entries_.pop_back();
    }
    return loaded;
}

std::shared_ptr<FontFace> FontCache::load(const std::string& path, int faceIndex, long size26_6) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        if (reportedPaths_.insert(path).second) {
            textLog("TextRasterizer: font not found: " + path);
        }
        return nullptr;
    }
    auto font = std::make_shared<FontFace>();
    if (!library_ || FT_New_Face(library_, path.c_str(), faceIndex, &font->face) != 0 ||
        FT_Set_Char_Size(font->face, 0, size26_6 > 0 ? size26_6 : 64, 72, 72) != 0) {
        font->face = nullptr;
        if (reportedPaths_.insert(path).second) {
            textLog("TextRasterizer: cannot read font: " + path);
        }
        return nullptr;
    }
    const FT_Size_Metrics& metrics = font->face->size->metrics;
    font->ascender = static_cast<float>(metrics.ascender) / 64.0f;
    font->descender = static_cast<float>(-metrics.descender) / 64.0f;
    // Never less than the glyph extent: height 12 with 10 above and 3 below gives 13.
    font->lineHeight = std::max(static_cast<float>(metrics.height) / 64.0f, font->ascender + font->descender);
    font->hbFont = hb_ft_font_create_referenced(font->face);
    // Unhinted advances so the measured width is the drawn width at any size.
    hb_ft_font_set_load_flags(font->hbFont, FT_LOAD_NO_HINTING);
    return font;
}

// Also forgets the reported paths, so a font still missing is logged again.
void FontCache::clear() {
    entries_.clear();
    reportedPaths_.clear();
}

}  // namespace lx
