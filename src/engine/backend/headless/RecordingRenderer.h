#pragma once
// A renderer with no GPU: it keeps the draw list of the last frame so tests can check drawing
// order, colours and clip regions, and it draws render targets with the game's own CPU renderer
// (SoftRenderer), so off-screen drawing yields the shipped pixels headless, left in the target's
// texture for tests to read. On request it also draws the screen so, for headless screenshots.
#include <span>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/backend/soft/SoftRenderer.h"

namespace lx {

class RecordingRenderer : public Renderer {
public:
    void draw(const DrawList& list, const std::vector<RedrawRect>& parts) override;
    // Pictures stay in memory, where tests read them: nothing to store.
    void upload(Texture2D* /*texture*/) override {}
    void releasePicture(Texture2D* texture) override { soft_.releasePicture(texture); }

    // The last frame, its commands and their vertices.
    const DrawList& lastFrame() const { return lastFrame_; }
    const std::vector<DrawCommand>& commands() const { return lastFrame_.commands(); }
    std::span<const Vertex> verticesOf(const DrawCommand& command) const { return lastFrame_.vertices(command); }
    // The parts of the window the last frame redrew; empty when it was drawn whole.
    const std::vector<RedrawRect>& lastParts() const { return lastParts_; }
    // Visible quads of the last frame (not stencils), in order.
    std::vector<const DrawCommand*> screenQuads() const;
    // Visible quads on screen showing `texture`.
    std::vector<const DrawCommand*> quadsWithTexture(const Texture2D* texture) const;
    unsigned int framesDrawn() const { return frames_; }
    // When false, commands are not kept (benchmarks).
    void setRecording(bool recording) { recording_ = recording; }
    // Also draw the screen into pixels (window pixel size); slower, for screenshots.
    void setScreenCanvas(bool on) { screenCanvas_ = on; }
    // The last frame's screen, upright (first row = top); empty without the canvas.
    Image screenshot() const;

private:
    void drawScreen(const DrawList& list);

    SoftRenderer soft_;
    std::vector<uint32_t> screen_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    bool screenCanvas_ = false;
    DrawList lastFrame_;
    std::vector<RedrawRect> lastParts_;
    unsigned int frames_ = 0;
    bool recording_ = true;
};

}  // namespace lx
