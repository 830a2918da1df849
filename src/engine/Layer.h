#pragma once
// A full-screen node: content size = the window size, position = its bottom-left corner,
// anchor in the middle for scaling and rotation.
#include "engine/Node.h"

namespace lx {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

public:
    Layer();

protected:
};

}  // namespace lx
