// Any bytes as a tile-set file: parsing and reading the ten settings must stay in bounds, and
// whatever is kept must leave a usable tile geometry.
#include "board/MTilesConfig.h"
#include "engine/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        lx::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    MTilesConfig* config = MTilesConfig::getInstance();
    config->init();
    config->loadFromText(reinterpret_cast<const char*>(data), size, "tile_conf0.xml");
    if (config->bodyVariants < 1 || config->tileWidth < 1 || config->tileHeight < 1) {
        std::abort();
    }
    for (int geometry : {config->tileWidth, config->tileHeight, config->layerShiftX, config->layerShiftY}) {
        if (geometry > MTilesConfig::kMaxGeometry || geometry < -MTilesConfig::kMaxGeometry) {
            std::abort();  // a step that would overflow the board's positions
        }
    }
    return 0;
}
