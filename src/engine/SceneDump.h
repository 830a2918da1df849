#pragma once
// A look inside a running scene for bug reports and tests: one JSON object per node, in drawing
// order, with what a person needs to find it on screen (see src/app/README.md, "--dump-scene").
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace lx {

class Node;

class SceneDump {
public:
    struct Entry {
        int depth = 0;
        std::string kind;  // the class name, without the engine's namespace
        std::string name;
        std::string frame;  // the sprite's frame name, or its image file; "" for other nodes
        std::string text;   // a label's text
        std::string item;   // what the game calls this kind of button; "" for other nodes
        Vec2 centre;        // the bounding box's centre in screen points, origin bottom-left
        bool visible = true;
    };
    // Names a button's kind for the "item" field; "" for a node that is none of the game's buttons.
    using ItemNamer = std::function<std::string(const Node&)>;

    SceneDump() = delete;

    // The game installs its namer once; without one "item" stays empty.
    static void setItemNamer(ItemNamer namer);

    // The nodes under root (root included) in the order they are drawn.
    static std::vector<Entry> collect(const Node* root);
    // One JSON object a line, in the order of collect.
    static std::string toJsonLines(const Node* root);
    // Writes toJsonLines to a file; false (logged) when it cannot be written.
    static bool writeFile(const Node* root, const std::string& path);
    // The class name of a node as the dump shows it ("Sprite", "MyMenuItem").
    static std::string kindOf(const Node& node);
};

}  // namespace lx
