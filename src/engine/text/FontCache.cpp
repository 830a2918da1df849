#include "engine/text/FontCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/text/TextLog.h"

namespace lx {
namespace {

// FreeType reads a font a piece at a time as it needs it, never whole, from a descriptor opened
// without waiting: a pipe or a device at the font's name is refused before FreeType sees it.
unsigned long readFontBytes(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    if (count == 0) {
        return offset <= stream->size ? 0 : 1;  // a seek; anything but 0 fails it
    }
    const int fd = static_cast<int>(stream->descriptor.value);
    ssize_t got = 0;
    do {
        got = ::pread(fd, buffer, count, static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    return got < 0 ? 0 : static_cast<unsigned long>(got);
}

void closeFontFile(FT_Stream stream) {
    ::close(static_cast<int>(stream->descriptor.value));
    stream->descriptor.value = -1;
}

// The font file's descriptor and size, or -1 with the reason (empty when nothing is there).
int openFontFile(const std::string& path, unsigned long& size, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = errno == ENOENT ? "" : std::strerror(errno);
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        why = "not a regular file";
    } else if (static_cast<unsigned long long>(status.st_size) > FontCache::kMaxFileBytes) {
        why = std::to_string(status.st_size) + " bytes, more than a font has";
    } else {
        size = static_cast<unsigned long>(status.st_size);
        return fd;
    }
    ::close(fd);
    return -1;
}

}  // namespace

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
    std::string why;
    unsigned long size = 0;
    const int fd = path.empty() ? -1 : openFontFile(path, size, why);
    if (fd < 0) {
        if (reportedPaths_.insert(path).second) {
            textLog(why.empty() ? "TextRasterizer: font not found: " + path
                                : "TextRasterizer: cannot read font: " + path + " (" + why + ")");
        }
        return nullptr;
    }
    auto font = std::make_shared<FontFace>();
    font->stream = std::make_unique<FT_StreamRec>();
    font->stream->descriptor.value = fd;
    font->stream->size = size;
    font->stream->read = readFontBytes;
    font->stream->close = closeFontFile;
    FT_Open_Args source{};
    source.flags = FT_OPEN_STREAM;
    source.stream = font->stream.get();
    // From here FreeType owns the descriptor: it closes it with the face, or at once on a failure.
    if (!library_ || FT_Open_Face(library_, &source, faceIndex, &font->face) != 0 ||
        FT_Set_Char_Size(font->face, 0, size26_6 > 0 ? size26_6 : 64, 72, 72) != 0) {
        if (!library_) {
            ::close(fd);
        }
        if (font->face != nullptr) {
            FT_Done_Face(font->face);
        }
        font->face = nullptr;
        if (reportedPaths_.insert(path).second) {
            textLog("TextRasterizer: cannot read font: " + path);
        }
        return nullptr;
    }
    const FT_Size_Metrics& metrics = font->face->size->metrics;
    font->ascender = static_cast<float>(metrics.ascender) / 64.0f;
    font->descender = static_cast<float>(-metrics.descender) / 64.0f;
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
