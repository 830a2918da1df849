/*
 * Reads a format 3 sprite sheet plist into a map of frames. load() goes from the root dict to the
 * metadata, which it checks first, and then to the frames, handing each key and its dict to
 * readFrame(). Both find values with valueOf() and take geometry out of strings with numbersIn().
 * The first problem ends the load through fail(), and frames read before it stay in frames_.
 */
#include "SpriteSheetFile.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// All numbers of a plist geometry string such as "{{2,4},{30,40}}".
std::vector<double> numbersIn(const char* text) {
    // Braces and commas are skipped, so callers judge the shape by the count of numbers alone.
    // Null text gives an empty list, which their size checks reject.
    std::vector<double> out;
    while (text && *text) {
        if ((*text >= '0' && *text <= '9') || *text == '-' || *text == '.') {
            char* end = nullptr;
            out.push_back(std::strtod(text, &end));
            // strtod() leaves end just past the number, so the scan goes on there and does not
            // read its later digits as new numbers.
            text = end;
        } else {
            ++text;
        }
    }
    return out;
}

// The value element that follows <key>name</key> in a plist dict, or null.
const tinyxml2::XMLElement* valueOf(const tinyxml2::XMLElement* dict, const char* name) {
    // A plist dict holds keys and values as alternating siblings, so the value is the element
    // after the matching key. Only direct children are searched; a key of the same name in a
    // nested dict is not found.
    for (auto* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        if (key->GetText() && std::strcmp(key->GetText(), name) == 0)
            return key->NextSiblingElement();
    }
    return nullptr;
}

}  // namespace

bool SpriteSheetFile::fail(const std::string& what) {
    error_ = "SpriteSheetFile: " + path_ + ": " + what;
    return false;
}

bool SpriteSheetFile::load(const std::string& plistPath) {
    path_ = plistPath;
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(plistPath.c_str()) != tinyxml2::XML_SUCCESS)
        return fail("not readable XML");
    const auto* plist = doc.FirstChildElement("plist");
    const auto* root = plist ? plist->FirstChildElement("dict") : nullptr;
    const auto* frames = root ? valueOf(root, "frames") : nullptr;
    const auto* meta = root ? valueOf(root, "metadata") : nullptr;
    if (!frames || !meta)
        return fail("no frames or metadata");
    const auto* format = valueOf(meta, "format");
    if (!format || !format->GetText() || std::strcmp(format->GetText(), "3") != 0)
        return fail("format is not 3");
    const auto* texture = valueOf(meta, "textureFileName");
    const auto* size = valueOf(meta, "size");
    if (!texture || !texture->GetText() || !size)
        return fail("metadata lacks textureFileName or size");
    textureFileName_ = texture->GetText();
    const std::vector<double> pageSize = numbersIn(size->GetText());
    if (pageSize.size() != 2)
        return fail("bad page size");
    pageW_ = static_cast<int>(pageSize[0]);
    pageH_ = static_cast<int>(pageSize[1]);
    for (auto* key = frames->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        const auto* dict = key->NextSiblingElement();
        if (!key->GetText() || !dict || std::strcmp(dict->Name(), "dict") != 0)
            return fail("frame without dict");
        if (!readFrame(key->GetText(), dict))
            return false;
    }
    return true;
}

bool SpriteSheetFile::readFrame(const std::string& name, const tinyxml2::XMLElement* dict) {
    const auto* rect = valueOf(dict, "textureRect");
    const auto* source = valueOf(dict, "spriteSourceSize");
    const auto* rotated = valueOf(dict, "textureRotated");
    const auto* offset = valueOf(dict, "spriteOffset");
    // spriteSize has to be present but its value is not used; the frame's size comes from
    // textureRect.
    if (!rect || !source || !rotated || !offset || !valueOf(dict, "spriteSize")) {
        return fail("frame " + name + " lacks a key");
    }
    const std::vector<double> r = numbersIn(rect->GetText());
    const std::vector<double> s = numbersIn(source->GetText());
    const std::vector<double> o = numbersIn(offset->GetText());
    if (r.size() != 4 || s.size() != 2 || o.size() != 2)
        return fail("frame " + name + " has a bad rectangle");
    Frame frame;
    frame.x = static_cast<int>(r[0]);
    frame.y = static_cast<int>(r[1]);
    frame.w = static_cast<int>(r[2]);
    frame.h = static_cast<int>(r[3]);
    frame.sourceW = static_cast<int>(s[0]);
    frame.sourceH = static_cast<int>(s[1]);
    frame.offsetX = o[0];
    frame.offsetY = o[1];
    // A plist writes booleans as elements named true or false, so the element's name is the value,
    // not its text.
    frame.rotated = std::strcmp(rotated->Name(), "true") == 0;
    // emplace() refuses a name already in the map, so a repeated frame becomes an error instead of
    // being dropped unnoticed.
    if (!frames_.emplace(name, frame).second)
        return fail("frame " + name + " listed twice");
    return true;
}
