#pragma once
// What a backend implements to put the scene on screen: one call that draws a draw list, and the
// storing and freeing of the pictures it draws. Which pictures stay stored is decided here, for
// every renderer alike.
#include <vector>

#include "engine/DrawList.h"
#include "engine/StoredPictures.h"

namespace lx {

class Texture2D;

class Renderer {
public:
    virtual ~Renderer() = default;

    // Draws the list: into its render target (at once, also between frames), or as the window's
    // next frame. For the window, `parts` are the parts of it to redraw, each with the commands
    // that touch it, over the last frame's pixels; empty: the whole window.
    virtual void draw(const DrawList& list, const std::vector<RedrawRect>& parts) = 0;
    // Stores the picture now, before it is drawn.
    virtual void upload(Texture2D* texture) = 0;
    // Frees the renderer's copy of the picture (its record in rendererData, which it made).
    virtual void releasePicture(Texture2D* texture) = 0;
    // How many separate parts of the window one frame may redraw, the last frame's pixels
    // staying elsewhere; 0 when every frame is drawn whole.
    virtual int redrawParts() const { return 0; }

    // Before the frame `list` is drawn: the pictures it draws that were made in memory are stored
    // first, so that their CPU copies are gone before a file is read. While a new scene comes in,
    // a frame that reads a file first frees the copy of every picture from a file that it does
    // not draw: the old scene's pictures never share memory with the new one's.
    void prepare(const DrawList& list, bool newScene);
    // Frees the copy of every picture that can be read again from its file and that the last
    // frame prepared did not draw: called once a new scene stands, so that only what it shows
    // stays resident.
    void dropUndrawnFilePictures();

protected:
    StoredPictures pictures_;  // every picture with a record of this renderer

private:
    std::vector<Texture2D*> lastDrawn_;
};

}  // namespace lx
