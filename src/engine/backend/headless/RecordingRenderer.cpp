/*
 * Sorts draw lists by destination: one with a target texture is rendered on the CPU and copied
 * into that texture, while one for the screen is rasterised if asked and kept for reading back.
 * Off-screen lists return early, so they neither replace the kept frame nor raise the frame count.
 */
#include "engine/backend/headless/RecordingRenderer.h"

#include <cmath>

namespace lx {

void RecordingRenderer::draw(const DrawList& list, const std::vector<RedrawRect>& parts) {
    if (Texture2D* target = list.target()) {
        soft_.draw(list, {});
        // Left in the texture, where tests read what was drawn.
        target->mutablePixels() = soft_.targetPixels(target);
        return;
    }
    if (screenCanvas_) {
        drawScreen(list);
    }
    if (recording_) {
        lastFrame_ = list;
        lastParts_ = parts;
    }
    ++frames_;
}

void RecordingRenderer::drawScreen(const DrawList& list) {
    const int width = static_cast<int>(std::lround(list.frame().frameSize.width));
    const int height = static_cast<int>(std::lround(list.frame().frameSize.height));
    if (width <= 0 || height <= 0) {
        return;
    }
    // The buffer is replaced only when the window size changes. The assignment may move its
    // storage, so the renderer must be handed the new pointer before it draws.
    if (width != screenWidth_ || height != screenHeight_) {
        screen_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        screenWidth_ = width;
        screenHeight_ = height;
        soft_.setSurface(screen_.data(), width, height, width);
    }
    soft_.draw(list, {});
}

Image RecordingRenderer::screenshot() const {
    return screen_.empty() ? Image() : soft_.readFrame();
}

// The pointers lead into the kept frame, so use them before the next recorded screen draw replaces
// it.
std::vector<const DrawCommand*> RecordingRenderer::screenQuads() const {
    std::vector<const DrawCommand*> out;
    for (const DrawCommand& c : commands()) {
        if (c.kind == DrawCommand::Kind::Quad && !c.stencil)
            out.push_back(&c);
    }
    return out;
}

std::vector<const DrawCommand*> RecordingRenderer::quadsWithTexture(const Texture2D* texture) const {
    std::vector<const DrawCommand*> out;
    for (const DrawCommand* c : screenQuads()) {
        if (c->texture == texture)
            out.push_back(c);
    }
    return out;
}

}  // namespace lx
