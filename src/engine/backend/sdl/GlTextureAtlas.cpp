/*
 * Packs small RGBA pictures into shared GL textures, cutting each page into horizontal shelves
 * whose free spans are handed out and taken back. An insert checks the size, tries the pages in
 * order, adds one when none has room and uploads the pixels; an update repeats only the upload.
 * Placement works in padded sizes, border included, while a slot names the picture alone, so
 * upload and release step back by the border to find the padded rectangle. init comes first, since
 * inserts are refused until it has set the GL functions.
 */
#include "engine/backend/sdl/GlTextureAtlas.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace lx {

namespace {
constexpr int kBorder = 1;    // repeated edge pixels: linear filtering at an edge sees the edge, not a neighbour
constexpr int kMaxPages = 8;  // beyond this a picture simply gets a texture of its own
}  // namespace

void GlTextureAtlas::init(const GlApi& gl, int pageSize) {
    gl_ = &gl;
    pageSize_ = pageSize;
    pageHeight_ = pageSize;
}

void GlTextureAtlas::setPageHeight(int height) {
    // A page's texture and shelf limit are fixed when it is made, so the height may change only
    // while there are no pages. Heights above pageSize_ are cut to it.
    if (pages_.empty() && height > 0) {
        pageHeight_ = std::min(height, pageSize_);
    }
}

void GlTextureAtlas::destroy() {
    if (gl_) {
        for (Page& page : pages_) {
            gl_->DeleteTextures(1, &page.texture);
        }
    }
    // Slots handed out earlier mean nothing after this. The GL functions and page sizes stay, so
    // new inserts can start again from an empty atlas.
    pages_.clear();
}

bool GlTextureAtlas::accepts(int width, int height) const {
    // Half a page is the limit in each direction, border included: on a 1024-pixel page a picture
    // may be 510 wide, as 510 + 2 = 512.
    return gl_ && width > 0 && height > 0 && width + 2 * kBorder <= pageSize_ / 2 &&
           height + 2 * kBorder <= pageHeight_ / 2;
}

int GlTextureAtlas::addPage() {
    Page page;
    gl_->GenTextures(1, &page.texture);
    gl_->BindTexture(GL_TEXTURE_2D, page.texture);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Null pixels only reserve storage; the contents are undefined until an upload covers them.
    gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pageSize_, pageHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    pages_.push_back(std::move(page));
    return static_cast<int>(pages_.size()) - 1;
}

bool GlTextureAtlas::place(Page& page, int width, int height, int& x, int& y) {
    // A shelf up to a third taller than the picture, so short labels do not waste tall rows.
    for (Shelf& shelf : page.shelves) {
        // A padded height of 30 takes shelves from 30 to 30 + 10 + 4 = 44 pixels high.
        if (shelf.height < height || shelf.height > height + height / 3 + 4) {
            continue;
        }
        for (size_t i = 0; i < shelf.free.size(); ++i) {
            Span& span = shelf.free[i];
            if (span.width >= width) {
                x = span.x;
                y = shelf.y;
                span.x += width;
                span.width -= width;
                // A used-up span is dropped, so the list holds no empty ones.
                if (span.width == 0) {
                    shelf.free.erase(shelf.free.begin() + static_cast<long>(i));
                }
                return true;
            }
        }
    }
    if (page.nextShelfY + height > pageHeight_) {
        return false;
    }
    // The picture takes the left end and the rest becomes one span: 40 of 1024 leaves {40, 984}.
    // The half-page limit in accepts keeps that rest above zero.
    Shelf shelf{page.nextShelfY, height, {{width, pageSize_ - width}}};
    page.nextShelfY += height;
    page.shelves.push_back(shelf);
    x = 0;
    y = shelf.y;
    return true;
}

AtlasSlot GlTextureAtlas::insert(const uint8_t* rgba, int width, int height) {
    AtlasSlot slot;
    if (!accepts(width, height)) {
        return slot;
    }
    const int paddedWidth = width + 2 * kBorder;
    const int paddedHeight = height + 2 * kBorder;
    int x = 0;
    int y = 0;
    for (size_t i = 0; i <= pages_.size(); ++i) {
        if (i == pages_.size()) {
            if (pages_.size() >= kMaxPages) {
                return slot;
            }
            // A fresh page has room for whatever accepts let through, so the loop ends on this
            // pass.
            addPage();
        }
        if (place(pages_[i], paddedWidth, paddedHeight, x, y)) {
            slot = AtlasSlot{static_cast<int>(i), x + kBorder, y + kBorder, width, height};
            break;
        }
    }
    upload(slot, rgba);
    return slot;
}

void GlTextureAtlas::update(const AtlasSlot& slot, const uint8_t* rgba) {
    upload(slot, rgba);
}

void GlTextureAtlas::upload(const AtlasSlot& slot, const uint8_t* rgba) {
    if (slot.page < 0 || !rgba) {
        return;
    }
    const int paddedWidth = slot.width + 2 * kBorder;
    const int paddedHeight = slot.height + 2 * kBorder;
    scratch_.resize(static_cast<size_t>(paddedWidth) * paddedHeight * 4);
    for (int row = 0; row < paddedHeight; ++row) {
        // The clamp repeats the first and last rows into the border: a picture 3 high reads rows
        // 0, 0, 1, 2, 2.
        const int sourceRow = std::clamp(row - kBorder, 0, slot.height - 1);
        const uint8_t* source = rgba + static_cast<size_t>(sourceRow) * slot.width * 4;
        uint8_t* target = &scratch_[static_cast<size_t>(row) * paddedWidth * 4];
        std::memcpy(target + static_cast<ptrdiff_t>(kBorder) * 4, source, static_cast<size_t>(slot.width) * 4);
        for (int k = 0; k < kBorder; ++k) {
            std::memcpy(target + static_cast<ptrdiff_t>(k) * 4, source, 4);
            std::memcpy(target + static_cast<ptrdiff_t>(kBorder + slot.width + k) * 4,
                        source + static_cast<ptrdiff_t>(slot.width - 1) * 4, 4);
        }
    }
    gl_->BindTexture(GL_TEXTURE_2D, pages_[static_cast<size_t>(slot.page)].texture);
    gl_->PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_->TexSubImage2D(GL_TEXTURE_2D, 0, slot.x - kBorder, slot.y - kBorder, paddedWidth, paddedHeight, GL_RGBA,
                       GL_UNSIGNED_BYTE, scratch_.data());
}

void GlTextureAtlas::release(const AtlasSlot& slot) {
    if (slot.page < 0 || static_cast<size_t>(slot.page) >= pages_.size()) {
        return;
    }
    const int x = slot.x - kBorder;
    const int width = slot.width + 2 * kBorder;
    for (Shelf& shelf : pages_[static_cast<size_t>(slot.page)].shelves) {
        // Shelves are stacked downwards and never removed, so y alone identifies one within its
        // page.
        if (shelf.y != slot.y - kBorder) {
            continue;
        }
        auto at = std::lower_bound(shelf.free.begin(), shelf.free.end(), x,
                                   [](const Span& span, int value) { return span.x < value; });
        // Inserting in x order keeps the list sorted, which the merging relies on. With {0,10} and
        // {30,20} free, returning {10,20} first grows to {10,40}, then joins the left one as
        // {0,50}. A slot must be released once only, or its span would be listed twice.
        at = shelf.free.insert(at, Span{x, width});
        // Merge with the neighbours it touches.
        if (at + 1 != shelf.free.end() && at->x + at->width == (at + 1)->x) {
            at->width += (at + 1)->width;
            shelf.free.erase(at + 1);
        }
        if (at != shelf.free.begin() && (at - 1)->x + (at - 1)->width == at->x) {
            (at - 1)->width += at->width;
            shelf.free.erase(at);
        }
        return;
    }
}

}  // namespace lx
