#pragma once
// Shows its children only where the stencil node's pixels have an alpha above the
// threshold (or only outside, when inverted). The stencil itself is not shown. Threshold 1
// (the default) counts every drawn pixel of the stencil's geometry.
#include "engine/Node.h"
#include "engine/RefPtr.h"

namespace lx {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    bool init(Node* stencil);

    // The stencil is drawn in this node's space; it may also be one of the children (then it
    // shows as well).
    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }
    void setAlphaThreshold(float threshold) { change(alphaThreshold_, threshold); }
    void setInverted(bool inverted) { change(inverted_, inverted); }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(DrawContext& context, const Mat4& parentTransform, bool parentDirty = true) override;

public:
    ClippingNode();
    ~ClippingNode() override;

protected:
    bool stencilIsSeparate() const;
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1.0f;
    bool inverted_ = false;
};

}  // namespace lx
