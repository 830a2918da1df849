/*
 * Gathers draw calls into lists and hands each finished list to the renderer. Open render target
 * passes form a stack, and each is drawn as soon as it ends, so its picture is drawn before the
 * enclosing frame.
 */
#include "TestPainter.h"

#include "engine/FrameRecorder.h"
#include "engine/Renderer.h"

namespace lx {

void TestPainter::beginFrame(const FrameInfo& frame, bool newScene) {
    frame_.restart(frame);
    newScene_ = newScene;
}

void TestPainter::endFrame(const std::vector<RedrawRect>& parts) {
    renderer_.prepare(frame_, newScene_);
    if (recorder_) {
        recorder_->present(frame_, renderer_);
    } else {
        renderer_.draw(frame_, parts);
    }
}

void TestPainter::beginRenderTarget(Texture2D* target, bool clear, const Color4B& clearColor) {
    passes_.push_back(std::make_unique<DrawList>(target, clear, clearColor));
}

void TestPainter::endRenderTarget() {
    // An end without a matching begin does nothing.
    if (!passes_.empty()) {
        renderer_.draw(*passes_.back(), {});
        passes_.pop_back();
    }
}

DrawList listOf(const std::vector<Texture2D*>& pictures) {
    DrawList list;
    const Vertex corners[4];
    for (Texture2D* picture : pictures) {
        list.addQuad(picture, corners);
    }
    return list;
}

}  // namespace lx
