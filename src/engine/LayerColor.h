#pragma once
// A layer filled with one colour (its node colour and opacity).
#include "engine/Layer.h"

namespace lx {

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void draw(DrawContext& context, const Mat4& transform) override;

public:
    LayerColor();

protected:
};

}  // namespace lx
