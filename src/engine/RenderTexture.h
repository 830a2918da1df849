#pragma once
// Draws node trees into an off-screen texture. The texture is stored upside down (first row
// = bottom), so a sprite showing it is mirrored on y. Headless, the pixels are made by the CPU
// renderer and left in the texture; with GL they live on the GPU.
#include <memory>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"

namespace lx {

class DrawContext;
class DrawList;

class RenderTexture : public Node {
public:
    // Size in points; the texture has size * content scale factor pixels.
    static RenderTexture* create(int width, int height);
    bool initWithSize(int width, int height);

    // Between begin() and end(), visit() nodes (their world transforms are taken as positions
    // in the texture). What they draw is drawn at end(), through the director's renderer.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    void clear(float r, float g, float b, float a);
    // Draws one node (and its subtree) into the texture as if the texture were the screen.
    void visitNode(Node* node);

    Texture2D* getTexture() const { return texture_.get(); }
    // The sprite showing the texture (already mirrored on y); a child of this node.
    Sprite* getSprite() const { return sprite_; }
    // The picture as an upright image (first row = top); empty when the pixels live on the GPU only.
    Image newImage() const;

public:
    RenderTexture();
    ~RenderTexture() override;

protected:
    void startPass(bool clear, const Color4B& clearColor);

    RefPtr<Texture2D> texture_;
    Sprite* sprite_ = nullptr;
    std::unique_ptr<DrawList> pass_;
    std::unique_ptr<DrawContext> context_;
};

}  // namespace lx
