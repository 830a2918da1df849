#pragma once

#include <functional>

namespace lx {
class Node;
}

// Where the play screen's get-more-hints button finds the shop. The application object installs
// the opener once the services start; until then the button only closes the panel.
class ShopHook {
public:
    // Opens the shop over parent; onClosed runs when it has closed. False when it did not open.
    using Opener = std::function<bool(lx::Node* parent, std::function<void()> onClosed)>;

    ShopHook() = delete;

    static void setOpener(Opener opener);
    // Opens the shop through the installed opener; false when there is none or it failed.
    static bool open(lx::Node* parent, std::function<void()> onClosed);
};
