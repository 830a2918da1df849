#pragma once
// The engine's renderer on the CPU, for displays with no GPU behind them: it draws straight into
// the window's pixels (0xAARRGGBB words) and into render targets' own word arrays, and gives the
// pictures the OpenGL renderer gives. Pictures are kept as words, converted once when stored;
// those from files are streamed and kept at the screen's scale as the OpenGL renderer keeps them
// (StoredPictures). Clips use one stencil byte per pixel, made when a clip is first used.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/backend/soft/SoftFilteredCache.h"
#include "engine/backend/soft/SoftRasterizer.h"

namespace lx {

struct SoftTextureRecord;

class SoftRenderer : public Renderer {
public:
    SoftRenderer();
    ~SoftRenderer() override;
    SoftRenderer(const SoftRenderer&) = delete;
    SoftRenderer& operator=(const SoftRenderer&) = delete;

    // The window's pixels (0xAARRGGBB words, first row = top of the window). Set before a frame;
    // a new pointer or size means the surface was made anew: its pixels are not the last frame.
    void setSurface(uint32_t* pixels, int width, int height, int stride);
    // False: every frame is drawn whole (tests, drawing every frame).
    void setKeepsLastFrame(bool keep) { keepLastFrame_ = keep; }
    int redrawParts() const override { return keepLastFrame_ && surfaceHoldsFrame_ ? 4 : 0; }

    // What was drawn into the window since it was last shown: its whole, or these parts of it.
    struct WindowPart {
        int x = 0, y = 0, width = 0, height = 0;  // pixels from the top-left corner
    };
    bool windowDrawnWhole() const { return windowDrawnWhole_; }
    const std::vector<WindowPart>& windowPartsDrawn() const { return windowParts_; }
    // The window showed what was drawn: the next frames start a new list.
    void windowShown();
    // The surface no longer holds the frame: the next one is drawn whole.
    void surfaceLost() { surfaceHoldsFrame_ = false; }

    // The surface as last drawn: RGBA, first row = top, alpha 255.
    Image readFrame() const;
    // A render target's pixels as drawn: RGBA, its bottom row first as the texture keeps them;
    // empty before anything drew into it.
    std::vector<uint8_t> targetPixels(const Texture2D* target) const;
    // One line per picture kept: its name, pixel size and bytes.
    std::vector<std::string> residentTextures() const;
    // Quads of the last finished frame (a first opaque fill drawn as the clear not counted).
    int lastQuads() const { return lastQuads_; }

    void draw(const DrawList& list, const std::vector<RedrawRect>& parts) override;
    void upload(Texture2D* texture) override { recordFor(texture); }
    void releasePicture(Texture2D* texture) override;

    static constexpr int kStencilLevels = 8;

    // One byte per pixel of a target, bit n-1 owned by clip level n, and where each bit may be set.
    struct Stencil {
        std::vector<uint8_t> bits;
        std::array<SoftRect, kStencilLevels> dirty{};  // outside it, the level's bit is clear
    };

private:
    friend class DrawList;  // paints with the calls below

    struct Clip {
        bool inverted = false;
        float alphaThreshold = 1.0f;
    };
    struct Target {
        SoftImage image;
        float pointWidth = 1.0f;
        float pointHeight = 1.0f;
        bool topRowFirst = false;  // the window; a render target keeps its bottom row first
        SoftRect scissor;
        Stencil* stencil = nullptr;  // made when a clip is first used in it
        Texture2D* texture = nullptr;
        std::vector<Clip> clips;
    };

    // The window, whole or only in `part`, cleared to the list's start colour.
    void beginFrame(const DrawList& list, const RedrawRect* part);
    void endFrame();
    void drawQuad(Texture2D* texture, const Vertex v[4]);
    void drawTriangles(const Vertex* vertices, int count);
    void beginClip(float alphaThreshold, bool inverted);
    void beginClippedContent();
    void endClip();
    void beginRenderTarget(Texture2D* target, bool clear, const Color4B& clearColor);
    void endRenderTarget();

    SoftTextureRecord* recordFor(Texture2D* texture);
    void store(Texture2D* texture, SoftTextureRecord& record);
    Stencil& stencilOf(Target& target);
    // The draw's target, scissor and stencil; false when nothing it draws can show.
    bool prepareDraw(SoftDraw& draw, SoftStencil& stencil, SoftRect& written);
    void toPoints(const Vertex* in, int count, SoftPoint* out) const;
    void noteStencilWritten(const SoftPoint* points, int count, const SoftRect& written);
    // A quad in perspective as a grid of smaller ones, each drawn flat; false when it is none.
    bool fillInPieces(const SoftDraw& draw, const SoftPoint corners[4]);
    static uint32_t wordOf(const Color4B& color);

    SoftFilteredCache filtered_;  // the window's pictures drawn at the same place frame after frame
    SoftImage surface_;
    bool keepLastFrame_ = false;
    bool surfaceHoldsFrame_ = false;
    bool windowDrawnWhole_ = false;
    std::vector<WindowPart> windowParts_;
    Stencil screenStencil_;
    std::vector<Target> targets_;  // [0] is the window
    bool stencilPass_ = false;
    int quads_ = 0;
    int lastQuads_ = 0;
    std::vector<SoftPoint> scratch_;
    std::vector<SoftPoint> grid_;
};

}  // namespace lx
