/*
 * Copies the stored tile set and background onto the board configuration, then loads it. Tile sets
 * 2 and 4 also register their own sheet, tile2.plist or tile4.plist.
 */
#include "play/StoredAppearance.h"

#include "board/MTilesConfig.h"
#include "common/Utils.h"
#include "engine/SpriteFrameCache.h"
#include "progress/GameInfo.h"

void StoredAppearance::apply() {
    GameInfo* info = GameInfo::getInstance();
    MTilesConfig* config = MTilesConfig::getInstance();
    config->tileSet = info->tileSet;
    config->background = info->background;
    // loadConfig() takes no arguments, so both choices are set before it.
    config->loadConfig();
    if (config->tileSet == 2 || config->tileSet == 4) {
        lx::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("tile" + Utils::intToStr(config->tileSet) +
                                                                     ".plist");
    }
}
