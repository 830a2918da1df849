#pragma once
// Whether a text can be read on the picture under it: the contrast ratio of the text's colour
// against the picture's mean colour, by the WCAG formula (4.5 is the usual least for text).
#include <cmath>

#include "engine/Color.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

inline double relativeLuminance(const lx::Color3B& colour) {
    auto channel = [](uint8_t value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.r) + 0.7152 * channel(colour.g) + 0.0722 * channel(colour.b);
}

inline double contrastRatio(const lx::Color3B& a, const lx::Color3B& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A label's text colour as drawn: its own colour tinted by the node's.
inline lx::Color3B drawnTextColour(const lx::Label& label) {
    const lx::Color4B text = label.getTextColor();
    const lx::Color3B tint = label.getColor();
    return lx::Color3B(static_cast<uint8_t>(text.r * tint.r / 255), static_cast<uint8_t>(text.g * tint.g / 255),
                       static_cast<uint8_t>(text.b * tint.b / 255));
}

// The mean colour of the opaque pixels in the middle of the sprite's frame, where its texts sit.
inline lx::Color3B meanColourOf(const lx::Sprite* sprite) {
    const lx::SpriteFrame* frame = sprite->getSpriteFrame();
    lx::Texture2D* texture = frame->getTexture();
    // A renderer that stored the sheet freed its pixels; they are read from the file again.
    if (!texture->ensurePixels()) {
        return lx::Color3B(0, 0, 0);
    }
    const lx::Rect rect = frame->getRectInPixels();
    const int width = static_cast<int>(texture->getPixelsWide());
    double sum[3] = {0, 0, 0};
    long count = 0;
    for (int y = static_cast<int>(rect.getMinY() + rect.size.height * 0.2f);
         y < static_cast<int>(rect.getMaxY() - rect.size.height * 0.2f); ++y) {
        for (int x = static_cast<int>(rect.getMinX() + rect.size.width * 0.2f);
             x < static_cast<int>(rect.getMaxX() - rect.size.width * 0.2f); ++x) {
            const uint8_t* pixel = &texture->getPixels()[(static_cast<size_t>(y) * width + x) * 4];
            if (pixel[3] > 200) {
                sum[0] += pixel[0];
                sum[1] += pixel[1];
                sum[2] += pixel[2];
                ++count;
            }
        }
    }
    if (count == 0) {
        return lx::Color3B(0, 0, 0);
    }
    return lx::Color3B(static_cast<uint8_t>(sum[0] / count), static_cast<uint8_t>(sum[1] / count),
                       static_cast<uint8_t>(sum[2] / count));
}
