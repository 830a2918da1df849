/*
 * Holds one opener for the whole program, empty until setOpener fills it.
 */
#include "play/ShopHook.h"

namespace {

ShopHook::Opener& installedOpener() {
    static ShopHook::Opener opener;
    return opener;
}

}  // namespace

void ShopHook::setOpener(Opener opener) {
    installedOpener() = std::move(opener);
}

bool ShopHook::open(lx::Node* parent, std::function<void()> onClosed) {
    const Opener& opener = installedOpener();
    // Without an opener onClosed never runs, so callers must handle false themselves.
    return opener ? opener(parent, std::move(onClosed)) : false;
}
