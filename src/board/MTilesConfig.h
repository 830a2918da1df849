#pragma once

#include "engine/Color.h"

#include <cstddef>
#include <memory>
#include <string>

namespace tinyxml2 {
class XMLDocument;
}

// The current tile set and background, and the tile set's geometry and tints, read from the
// set's "tile_conf" + number + ".xml".
class MTilesConfig {
public:
    // Largest tile size or layer shift a tile set may have, in points: the design screen's width.
    static constexpr int kMaxGeometry = 2048;

    static MTilesConfig* getInstance();
    static void destroyInstance();

    // The defaults; reads no file.
    bool init();
    // Reads the current tile set's file; keeps the previous values when it is missing or damaged.
    void loadConfig();
    // Parses name + ".xml" through the search folders; an empty document when missing or broken.
    std::unique_ptr<tinyxml2::XMLDocument> loadDoc(const std::string& name);
    // The ten settings from an XML text already in memory; false (values kept) when it is damaged.
    bool loadFromText(const char* text, size_t size, const std::string& fileName);
    void clean() {}

    std::unique_ptr<tinyxml2::XMLDocument> doc;  // only while loadConfig runs
    int tileSet = 0;
    int background = 0;
    int spare1 = 36;
    int bodyVariants = 1;  // body pictures of the set; each tile takes r mod bodyVariants
    int spare2 = 2;
    int spare3 = 4;
    int tileWidth = 214;   // horizontal grid step of a whole tile, in points
    int tileHeight = 315;  // vertical grid step of a whole tile, in points
    int layerShiftX = 11;  // points each layer is shifted to the left
    int layerShiftY = 11;  // points each layer is shifted up
    lx::Color3B selectColor{209, 255, 94};
    lx::Color3B hintColor{146, 253, 255};

    ~MTilesConfig();

private:
    MTilesConfig();
    bool readSettings(const tinyxml2::XMLDocument& document, const std::string& fileName);
};
