#pragma once
// Packs small pictures (labels, icons, small images) into shared texture pages so a screen
// of them draws in one call instead of one call per picture. Pages are cut into shelves
// (rows); each shelf keeps its free spans, so a label re-rasterised at the same size, or a
// new one after an old one died, reuses the space instead of growing the page.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/backend/sdl/GlApi.h"

namespace lx {

struct AtlasSlot {
    int page = -1;  // -1: not in the atlas
    int x = 0;      // top-left of the picture itself (inside its 1-pixel border), in pixels
    int y = 0;
    int width = 0;
    int height = 0;
};

class GlTextureAtlas {
public:
    // Square pages of pageSize pixels, unless setPageHeight says otherwise before the first page.
    void init(const GlApi& gl, int pageSize);
    // Pages of pageSize x height pixels (at most square); only before any page exists.
    void setPageHeight(int height);
    void destroy();

    // Whether a picture of this size belongs in the atlas at all.
    bool accepts(int width, int height) const;
    // Finds room and uploads the straight-alpha RGBA pixels (first row = top); page -1 when full.
    AtlasSlot insert(const uint8_t* rgba, int width, int height);
    // Replaces the pixels of a slot of the same size.
    void update(const AtlasSlot& slot, const uint8_t* rgba);
    void release(const AtlasSlot& slot);

    GLuint pageTexture(int page) const { return pages_[static_cast<size_t>(page)].texture; }
    int pageWidth() const { return pageSize_; }
    int pageHeight() const { return pageHeight_; }
    size_t pageCount() const { return pages_.size(); }

private:
    struct Span {
        int x;
        int width;
    };
    struct Shelf {
        int y;
        int height;
        std::vector<Span> free;  // sorted by x, never touching
    };
    struct Page {
        GLuint texture = 0;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
    };

    bool place(Page& page, int width, int height, int& x, int& y);
    void upload(const AtlasSlot& slot, const uint8_t* rgba);
    int addPage();

    const GlApi* gl_ = nullptr;
    int pageSize_ = 0;
    int pageHeight_ = 0;
    std::vector<Page> pages_;
    std::vector<uint8_t> scratch_;
};

}  // namespace lx
