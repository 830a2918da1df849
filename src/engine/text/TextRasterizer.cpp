// Placeholder until the SDL2_ttf rasteriser lands: measures roughly, draws nothing.
#include "engine/text/TextRasterizer.h"

namespace lx {

TextImage TextRasterizer::rasterize(const std::string& utf8, const TextStyle& style) {
    TextImage image;
    image.contentWidth = static_cast<float>(utf8.size()) * style.fontSize * 0.5f;
    image.contentHeight = style.fontSize * 1.2f;
    image.width = static_cast<int>(image.contentWidth * style.pixelsPerPoint) + 1;
    image.height = static_cast<int>(image.contentHeight * style.pixelsPerPoint) + 1;
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    image.ok = true;
    return image;
}

}  // namespace lx
