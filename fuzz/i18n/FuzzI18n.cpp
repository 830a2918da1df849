// Feeds arbitrary bytes to the translation reader as if they were a language file, then asks
// for keys the way the screens do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "i18n/I18n.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        lx::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    I18n* i18n = I18n::getInstance();
    i18n->setLanguage("en");
    i18n->loadFromMemory(reinterpret_cast<const char*>(data), size);
    volatile std::size_t sink = i18n->fontFile.size();
    for (const char* key : {"menu_play", "game_time", "endlevel_msg_3_2", ""}) {
        sink = sink + i18n->getTranslate(key).size() + static_cast<std::size_t>(i18n->getFontSize(key));
        sink = sink + static_cast<std::size_t>(i18n->getFontDY(key) != 0.0f);
    }
    return 0;
}
