#pragma once
// A picture: CPU pixels (RGBA8, straight alpha, first row = top) and its pixel size, known
// from the start. A renderer stores it on first use (rendererData) and then drops the CPU
// copy; the headless backend keeps it, except where its CPU renderer drew it (into a render
// target, or a screenshot's frame). A picture made from a file may wait for its pixels until
// it is first drawn (ensurePixels), and its backend copy may be dropped while nothing draws it
// (it is read from the file again when something does).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Ref.h"

namespace lx {

class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(const Image& image);
    // A PNG file of that pixel size, read when first needed; the size comes from its header.
    static Texture2D* createFromFile(const std::string& path, int width, int height);
    // rgba: width * height * 4 bytes, straight alpha, first row = top.
    static Texture2D* createWithData(const uint8_t* rgba, int width, int height);
    // A render target's texture: transparent pixels, first row = bottom of the picture. Its
    // pixels live in the renderer only (a window-sized target would otherwise sit in memory
    // twice, here and there, until first drawn).
    static Texture2D* createRenderTarget(int width, int height);
    ~Texture2D() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Size in points: pixels / content scale factor at creation time.
    Size getContentSize() const;
    float getContentScale() const { return contentScale_; }
    void setContentScale(float scale) { contentScale_ = scale; }

    bool hasPixels() const { return !pixels_.empty(); }
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    std::vector<uint8_t>& mutablePixels() {
        ++version_;
        opaque_ = false;
        changedPartKnown_ = false;
        noteNewPixels();
        return pixels_;
    }
    // Every pixel is opaque: known of a picture made from pixels in memory (a plain fill), not
    // of one from a file or a render target, nor after its pixels were handed out to change.
    bool isOpaque() const { return opaque_; }
    // RGBA of one pixel (x from the left, y from the first row); 0 when out of range or freed.
    uint32_t pixelAt(int x, int y) const;
    // Called by a renderer once it has stored the pixels.
    void releaseCpuPixels();
    // Whether the pixels can be read again from the file they came from.
    bool isFileBacked() const { return fileBacked_; }
    // Reads the pixels of a file-backed picture that has none (not yet, or freed); false when it
    // has none after (a file that no longer reads logs one line and draws blank).
    bool ensurePixels();
    // Streams the file's pixels a band of rows at a time (see Image::readPngRows) without
    // keeping them; false as ensurePixels is, after which the texture counts as unreadable.
    bool readFileRows(int bandRows, const Image::RowsSink& rows);

    // How much larger than its size in points the game ever shows this picture at rest (a
    // sheet whose frames are drawn at most at scale 1.3 says 1.3); 0, the default: no limit
    // is known. A backend may keep a picture with a limit at no more pixels than the screen
    // can show of it, as long as its size and coordinates stay those of the file.
    void setLargestDrawScale(float scale) { largestDrawScale_ = scale; }
    float getLargestDrawScale() const { return largestDrawScale_; }
    // Changes whenever the pixels change (re-upload hint).
    unsigned int getVersion() const { return version_; }
    // A render target's pixels changed on the GPU (a pass drew into it).
    void noteContentChanged() {
        ++version_;
        changedPartKnown_ = false;
        noteNewPixels();
    }
    // The same, within `part` alone: in texture coordinates, as a quad's u and v run over it.
    void noteContentChanged(const Rect& part) {
        ++version_;
        changedPart_ = part;
        changedPartKnown_ = true;
        noteNewPixels();
    }
    // Where the pixels changed since `version` (texture coordinates), when that was the version
    // just before and the change was noted with its part; false when it may be anywhere.
    bool changedOnlyIn(unsigned int version, Rect& part) const {
        if (!changedPartKnown_ || version + 1 != version_) {
            return false;
        }
        part = changedPart_;
        return true;
    }
    // Unique for the run: a texture made later at the same address has another id.
    unsigned long long getId() const { return id_; }
    bool isRenderTarget() const { return renderTarget_; }
    // The colours are already multiplied by their alpha, as drawing onto a transparent render
    // target leaves them: renderers then blend the picture as "colour + what lies under it times
    // one less its alpha" (otherwise "colour times alpha + ..."), and a tint goes on every channel.
    void setPremultipliedAlpha(bool premultiplied) { premultipliedAlpha_ = premultiplied; }
    bool hasPremultipliedAlpha() const { return premultipliedAlpha_; }

    // Backend slot: the renderer's record of the picture (a StoredPicture), freed by the
    // renderer that made it when the texture dies.
    void* rendererData = nullptr;

    // The path it was loaded from (or empty).
    const std::string& getPath() const { return path_; }
    // The pixels are that PNG file's, as read: they may be freed and read again.
    void setFileBacked(const std::string& path) {
        path_ = path;
        fileBacked_ = true;
    }

    // A magenta/black checker standing in for a missing picture (shared, never freed).
    static Texture2D* placeholder();

private:
    Texture2D();
    static void noteNewPixels();
    int width_ = 0;
    int height_ = 0;
    float contentScale_ = 1.0f;
    float largestDrawScale_ = 0.0f;
    bool renderTarget_ = false;
    bool opaque_ = false;
    bool premultipliedAlpha_ = false;
    bool fileBacked_ = false;
    bool fileBroken_ = false;
    unsigned int version_ = 0;
    Rect changedPart_;
    bool changedPartKnown_ = false;
    unsigned long long id_ = 0;
    std::vector<uint8_t> pixels_;
    std::string path_;
};

}  // namespace lx
