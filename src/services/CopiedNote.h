#pragma once

#include <string>

#include "engine/Label.h"

// The short note that tells the player a text went to the clipboard: the translation of
// "share_copied" over the running scene, fading away by itself after a moment.
class CopiedNote {
public:
    // Name of the note's label in the running scene.
    static constexpr const char* kNodeName = "CopiedNote";
    // How long the note stays, fades included.
    static constexpr float kSeconds = 2.2f;

    // Shows the note (a note still on screen gives way to it); nothing without a running scene.
    static lx::Label* show();
};
