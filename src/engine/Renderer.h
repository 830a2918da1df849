#pragma once
// What a backend implements to put the scene on screen. The director feeds it during the
// draw pass, in painter's order (no depth test).
//
// Vertex space: "target points": x, y in design points of the current target, origin
// bottom-left, y up (the screen is winSize; a render target is its own size). Perspective is
// already applied: x, y are after the divide, and `w` is the clip w of the vertex (1 for
// anything flat). A GL backend gets perspective-correct texturing by sending
// (ndc.x * w, ndc.y * w, 0, w) as gl_Position. Blending is straight alpha:
// SRC_ALPHA, ONE_MINUS_SRC_ALPHA; the colour is multiplied into the texel.
#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"

namespace lx {

class Texture2D;

struct Vertex {
    float x = 0.0f;  // target points
    float y = 0.0f;
    float w = 1.0f;  // clip w, for perspective-correct interpolation
    float u = 0.0f;  // texture coordinates: (0,0) = first pixel of the first (top) row
    float v = 0.0f;
    Color4B color;  // colour times opacity (straight alpha)
};

// Per-frame facts for the backend.
struct FrameInfo {
    Size winSize;    // design points drawn (the visible area)
    Size frameSize;  // pixels of the window
    Color4B clearColor{0, 0, 0, 255};
    // Only this rectangle of the window is drawn (pixels, origin bottom-left): the rest keeps
    // the frame before. Empty: the whole window. Sent only to a renderer that keepsLastFrame().
    int redrawX = 0;
    int redrawY = 0;
    int redrawWidth = 0;
    int redrawHeight = 0;
    bool isPartial() const { return redrawWidth > 0 && redrawHeight > 0; }
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame(const FrameInfo& frame) = 0;
    // Whether the last frame's pixels stay in place for the next frame to draw over in part.
    virtual bool keepsLastFrame() const { return false; }
    // How many separate parts of the window one frame may redraw, each as a frame of its own
    // (beginFrame with its redraw rectangle, its commands, endFrame) before the frame is shown.
    virtual int redrawPartsPerFrame() const { return 1; }
    virtual void endFrame() = 0;

    // A textured quad: v[0] bottom-left, v[1] bottom-right, v[2] top-right, v[3] top-left
    // (as two triangles 0-1-2 and 0-2-3). texture may be null for a plain coloured quad.
    virtual void drawQuad(Texture2D* texture, const Vertex v[4]) = 0;
    // Untextured triangles (count vertices, a multiple of 3).
    virtual void drawTriangles(const Vertex* vertices, int count) = 0;

    // Clipping, nested like a stack:
    //   beginClip(threshold, inverted)  -> the following draws make the stencil (not shown);
    //                                      a stencil pixel counts where its alpha > threshold
    //                                      (threshold >= 1 counts every drawn pixel)
    //   beginClippedContent()           -> the following draws show only inside the stencil
    //                                      (outside it when inverted)
    //   endClip()                       -> back to the enclosing clip.
    virtual void beginClip(float alphaThreshold, bool inverted) = 0;
    virtual void beginClippedContent() = 0;
    virtual void endClip() = 0;

    // Off-screen drawing into a render texture's Texture2D (pixel size = texture size); draws in
    // between use target points of that texture's content size. RenderTexture draws at once when
    // the game asks, so these passes also come between frames (during updates), not only inside
    // beginFrame/endFrame. The texture is stored upside
    // down: its first row in memory is the bottom of the picture (as a GL framebuffer has it).
    virtual void beginRenderTarget(Texture2D* target, bool clear, const Color4B& clearColor) = 0;
    virtual void endRenderTarget() = 0;

    // Frees the renderer's copy of the picture (its record in rendererData, which it made).
    virtual void releasePicture(Texture2D* texture) { (void)texture; }

    // Frees the backend's copy of every picture that can be read again from its file
    // (Texture2D::isFileBacked) and was not drawn in the last frame: the director calls this
    // once a new scene stands, so that only what the scene shows stays resident.
    virtual void dropUndrawnFileTextures() {}

    // Told before a frame is drawn which pictures it draws (each once). A backend may upload
    // them now, the pictures made in memory first, so that their CPU copies are gone before a
    // file is read. While a new scene comes in (newScene), a frame that reads a file first frees
    // the backend's copy of every picture from a file that the frame does not draw: the old
    // scene's pictures never share memory with the new one's.
    virtual void willDraw(const std::vector<Texture2D*>& textures, bool newScene) {
        (void)textures;
        (void)newScene;
    }
};

}  // namespace lx
