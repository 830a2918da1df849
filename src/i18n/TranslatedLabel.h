#pragma once

#include <string>

#include "engine/Geometry.h"
#include "engine/Label.h"

// Labels drawn the way every text of the game is: with the current language's font file, and
// for a translation key with its text and font size.
class TranslatedLabel {
public:
    // The translation of key at the key's font size.
    static lx::Label* create(const std::string& key, const lx::Size& box = lx::Size::ZERO,
                             lx::TextHAlignment hAlign = lx::TextHAlignment::LEFT,
                             lx::TextVAlignment vAlign = lx::TextVAlignment::TOP);
    // A text that is not translated (a number, a time) in the language's font.
    static lx::Label* createWithText(const std::string& text, float fontSize);
};
