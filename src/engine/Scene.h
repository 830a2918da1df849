#pragma once
// The root of what the director draws; content size = the window size.
#include "engine/Node.h"

namespace lx {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

public:
    Scene();

protected:
};

}  // namespace lx
