#include "i18n/TranslatedLabel.h"

#include "i18n/I18n.h"

namespace {

// Japanese and Chinese share code points whose glyphs differ; the shaper needs the language.
std::string glyphLanguage(const std::string& code) {
    if (code == "zh") {
        return "zh-Hans";
    }
    if (code == "zh_TW") {
        return "zh-Hant";
    }
    return code;
}

lx::Label* makeLabel(const std::string& text, float fontSize, const lx::Size& box, lx::TextHAlignment hAlign,
                     lx::TextVAlignment vAlign) {
    I18n* i18n = I18n::getInstance();
    lx::Label* label = lx::Label::createWithTTF(text, i18n->fontFile, fontSize, box, hAlign, vAlign);
    if (label != nullptr) {
        label->setLanguage(glyphLanguage(i18n->getLanguage()));
    }
    return label;
}

}  // namespace

lx::Label* TranslatedLabel::create(const std::string& key, const lx::Size& box, lx::TextHAlignment hAlign,
                                   lx::TextVAlignment vAlign) {
    I18n* i18n = I18n::getInstance();
    // The lookups load the language file, which also sets the font file read below.
    const std::string text = i18n->getTranslate(key);
    const float fontSize = static_cast<float>(i18n->getFontSize(key));
    return makeLabel(text, fontSize, box, hAlign, vAlign);
}

lx::Label* TranslatedLabel::createWithText(const std::string& text, float fontSize) {
    // The font file is known once the language file is loaded.
    I18n::getInstance()->loadMenuTranslate();
    return makeLabel(text, fontSize, lx::Size::ZERO, lx::TextHAlignment::LEFT, lx::TextVAlignment::TOP);
}
