/*
 * Holds the current tile set's numbers and colours and fills them from an XML document.
 * loadConfig() and loadFromText() both end in readSettings(), which reads and checks everything in
 * local variables before it touches a member, so a refused document leaves the previous settings
 * whole. tileSet has to be set before loadConfig(), since it picks the file. The shared instance
 * starts with the defaults and lives until destroyInstance().
 */
#include "board/MTilesConfig.h"

#include "common/Utils.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <tinyxml2.h>

#include <array>

namespace {

MTilesConfig* instance = nullptr;

constexpr int kIntegerSettings = 8;

// Needs all three attributes and leaves colour untouched when one is missing. Values out of range
// wrap instead of being clamped: 300 becomes 44.
bool readColour(const tinyxml2::XMLElement* element, lx::Color3B& colour) {
    const char* r = element->Attribute("r");
    const char* g = element->Attribute("g");
    const char* b = element->Attribute("b");
    if (r == nullptr || g == nullptr || b == nullptr) {
        return false;
    }
    // A component keeps the low 8 bits of its value.
    colour =
        lx::Color3B(static_cast<uint8_t>(Utils::strToInt(r) & 0xFF), static_cast<uint8_t>(Utils::strToInt(g) & 0xFF),
                    static_cast<uint8_t>(Utils::strToInt(b) & 0xFF));
    return true;
}

}  // namespace

MTilesConfig* MTilesConfig::getInstance() {
    if (instance == nullptr) {
        instance = new MTilesConfig();
        instance->init();
    }
    return instance;
}

// Pointers from getInstance() dangle after this; the next getInstance() builds a new instance with
// the defaults, not the settings loaded before.
void MTilesConfig::destroyInstance() {
    delete instance;
    instance = nullptr;
}

MTilesConfig::MTilesConfig() = default;
// Defined here, where XMLDocument is a complete type: the header only declares it, and destroying
// the unique_ptr member needs the full definition.
MTilesConfig::~MTilesConfig() = default;

bool MTilesConfig::init() {
    doc.reset();
    tileSet = 0;
    background = 0;
    spare1 = 36;
    bodyVariants = 1;
    spare2 = 2;
    spare3 = 4;
    tileWidth = 214;
    tileHeight = 315;
    layerShiftX = 11;
    layerShiftY = 11;
    selectColor = lx::Color3B(209, 255, 94);
    hintColor = lx::Color3B(146, 253, 255);
    return true;
}

void MTilesConfig::loadConfig() {
    std::string name = "tile_conf" + Utils::intToStr(tileSet);
    doc = loadDoc(name);
    // loadDoc() hands back a document in every case, so a missing or broken file shows only as one
    // without children.
    if (doc->FirstChild() != nullptr) {
        readSettings(*doc, name + ".xml");
    }
    doc.reset();
}

std::unique_ptr<tinyxml2::XMLDocument> MTilesConfig::loadDoc(const std::string& name) {
    auto document = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    std::string file = name + ".xml";
    lx::FileUtils* files = lx::FileUtils::getInstance();
    if (!files->isFileExist(file)) {
        lx::log("MTilesManager: FILE DOESNT EXISIT! (%s)", file.c_str());
        return document;
    }
    std::string text = files->getStringFromFile(file);
    if (document->Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        lx::log("MTilesManager: XML PARSE HAS ERROR! (%s)", file.c_str());
        // Drops whatever was parsed before the error, so that callers see the same empty document
        // as for a missing file.
        document->Clear();
    }
    return document;
}

// The size is passed to the parser, so the text needs no terminating zero.
bool MTilesConfig::loadFromText(const char* text, size_t size, const std::string& fileName) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(text, size) != tinyxml2::XML_SUCCESS) {
        lx::log("MTilesManager: XML PARSE HAS ERROR! (%s)", fileName.c_str());
        return false;
    }
    return readSettings(document, fileName);
}

bool MTilesConfig::readSettings(const tinyxml2::XMLDocument& document, const std::string& fileName) {
    // The settings are the root's first ten child elements in order; their names are not read.
    const tinyxml2::XMLElement* root = document.RootElement();
    const tinyxml2::XMLElement* element = root ? root->FirstChildElement() : nullptr;
    std::array<int, kIntegerSettings> values{};
    for (int& value : values) {
        // A missing element and one without text fail alike, so element is not null when the loop
        // steps to its sibling.
        const char* text = element ? element->GetText() : nullptr;
        if (text == nullptr) {
            lx::log("MTilesConfig: %s lacks one of its eight numbers; the tile set keeps its values", fileName.c_str());
            return false;
        }
        value = Utils::strToInt(text);
        element = element->NextSiblingElement();
    }
    lx::Color3B select;
    lx::Color3B hint;
    bool coloursRead = element && readColour(element, select);
    element = element ? element->NextSiblingElement() : nullptr;
    coloursRead = coloursRead && element && readColour(element, hint);
    if (!coloursRead) {
        lx::log("MTilesConfig: %s lacks a colour with r, g and b; the tile set keeps its values", fileName.c_str());
        return false;
    }
    // Body variants pick pictures by r mod the count, and the tile steps divide the board fit.
    if (values[1] < 1 || values[4] < 1 || values[5] < 1) {
        lx::log("MTilesConfig: %s has a body count or tile size below 1; the tile set keeps its values",
                fileName.c_str());
        return false;
    }
    // No tile or layer step can be wider than the whole design screen; within that bound every
    // grid position times a step stays far inside an int.
    for (int geometry : {values[4], values[5], values[6], values[7]}) {
        if (geometry > kMaxGeometry || geometry < -kMaxGeometry) {
            lx::log("MTilesConfig: %s has a tile size or layer shift beyond %d points; the tile set keeps its values",
                    fileName.c_str(), kMaxGeometry);
            return false;
        }
    }
    // Nothing can fail from here on, so the members change together or not at all.
    spare1 = values[0];
    bodyVariants = values[1];
    spare2 = values[2];
    spare3 = values[3];
    tileWidth = values[4];
    tileHeight = values[5];
    layerShiftX = values[6];
    layerShiftY = values[7];
    selectColor = select;
    hintColor = hint;
    return true;
}
