#pragma once
// Loaded fonts, kept per (file, face index, pixel size) so labels re-rasterise cheaply.
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
struct FT_StreamRec_;
typedef struct hb_font_t hb_font_t;

namespace lx {

// One font at one pixel size with its HarfBuzz twin and its vertical metrics in pixels.
struct FontFace {
    FT_Face face = nullptr;
    hb_font_t* hbFont = nullptr;
    std::unique_ptr<FT_StreamRec_> stream;  // the font file as FreeType reads it
    float ascender = 0.0f;                  // above the baseline
    float descender = 0.0f;                 // below the baseline, positive
    float lineHeight = 0.0f;                // baseline to baseline, with the font's line gap

    FontFace() = default;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();
};

class FontCache {
public:
    static FontCache& instance();

    // The face, or null when the file is missing or unreadable (logged once per path).
    std::shared_ptr<FontFace> face(const std::string& path, int faceIndex, float pixelSize);
    void clear();
    FT_Library library() const { return library_; }

    // The largest font file opened (the fonts of every script together are a few MB).
    static constexpr unsigned long kMaxFileBytes = 32ul << 20;

    // Serialises the users of the FreeType library (it is not thread safe).
    std::mutex& mutex() { return mutex_; }

private:
    FontCache();
    ~FontCache();
    std::shared_ptr<FontFace> load(const std::string& path, int faceIndex, long size26_6);

    struct Entry {
        std::string path;
        int faceIndex;
        long size26_6;
        std::shared_ptr<FontFace> face;
    };
    static constexpr size_t kMaxEntries = 48;

    FT_Library library_ = nullptr;
    std::list<Entry> entries_;  // most recently used first
    std::set<std::string> reportedPaths_;
    std::mutex mutex_;
};

}  // namespace lx
