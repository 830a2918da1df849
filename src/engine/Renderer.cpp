/*
 * Stores in-memory pictures ahead of a frame and frees the copies of file pictures that a frame
 * leaves out. prepare records the pictures of its list, and dropUndrawnFilePictures compares the
 * stored ones with that record.
 */
#include "engine/Renderer.h"

#include <algorithm>
#include <unordered_set>

#include "engine/Texture2D.h"

namespace lx {

void Renderer::prepare(const DrawList& list, bool newScene) {
    lastDrawn_ = list.pictures();
    // With neither a stored copy nor pixels, drawing a file-backed picture has to read its file.
    const auto readsAFile = [](const Texture2D* texture) {
        return texture->isFileBacked() && !texture->rendererData && !texture->hasPixels();
    };
    if (newScene && std::any_of(lastDrawn_.begin(), lastDrawn_.end(), readsAFile)) {
        dropUndrawnFilePictures();
    }
    for (Texture2D* texture : lastDrawn_) {
        if (texture->hasPixels() && !texture->isFileBacked() && !texture->isRenderTarget()) {
            upload(texture);
        }
    }
}

void Renderer::dropUndrawnFilePictures() {
    const std::unordered_set<Texture2D*> drawn(lastDrawn_.begin(), lastDrawn_.end());
    for (Texture2D* texture : pictures_.all()) {
        if (texture->isFileBacked() && drawn.count(texture) == 0) {
            releasePicture(texture);
        }
    }
}

}  // namespace lx
