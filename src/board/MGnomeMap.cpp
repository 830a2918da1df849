/*
 * Turns the map elements of an XML document into layouts. Each map gets a reader with a builder of
 * its own; the reader breaks rows, columns and blocks into single tiles, hands them over in
 * half-tile cells, and has the builder finish the layout. A map that cannot be read stays in the
 * result with its error, so it does not hold back the others, while parse() itself fails on
 * malformed XML or when it finds no map.
 */
#include "board/MGnomeMap.h"

#include "board/MLayoutBuilder.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstring>

namespace {

using tinyxml2::XMLElement;

class MapReader {
public:
    explicit MapReader(MLayoutTextError& error) : error_(error) {}

    // Parts outside a layer element default to layer 0, and those inside take its z unless they
    // give their own. A layer within a layer is refused, since readPart() does not know that name.
    bool run(const XMLElement& map, MLayout& layout) {
        for (const XMLElement* child = map.FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
            if (std::strcmp(child->Name(), "layer") == 0) {
                int z = 0;
                if (!layerOf(*child, 0, z)) {
                    return false;
                }
                for (const XMLElement* part = child->FirstChildElement(); part != nullptr;
                     part = part->NextSiblingElement()) {
                    if (!readPart(*part, z)) {
                        return false;
                    }
                }
            } else if (!readPart(*child, 0)) {
                return false;
            }
        }
        return builder_.finish(layout, error_);
    }

private:
    bool fail(const XMLElement& element, const std::string& reason) {
        std::string text = "<";
        text.append(element.Name()).append(">: ").append(reason);
        error_ = {element.GetLineNum(), 0, text};
        return false;
    }

    // A coordinate in tiles, whole or half, as a count of half-tile cells.
    bool halfCells(const XMLElement& element, const char* name, int& cells) {
        double value = 0;
        if (element.QueryDoubleAttribute(name, &value) != tinyxml2::XML_SUCCESS) {
            return fail(element, std::string("no number in \"") + name + "\"");
        }
        // 3.5 tiles become 7 cells; 3.25 become 6.5, which is no whole cell and is refused. The
        // range test is negated so that a NaN, for which both comparisons are false, fails it, and
        // it precedes the cast to int.
        const double doubled = value * 2;
        if (!(doubled >= 0 && doubled <= MLayoutBuilder::kMaxCoordinate) || doubled != std::floor(doubled)) {
            return fail(element, std::string("\"") + name + "\" is not a whole or half tile from 0 to " +
                                     std::to_string(MLayoutBuilder::kMaxCoordinate / 2));
        }
        cells = static_cast<int>(doubled);
        return true;
    }

    bool layerOf(const XMLElement& element, int fallback, int& z) {
        z = fallback;
        if (element.Attribute("z") == nullptr) {
            return true;
        }
        if (element.QueryIntAttribute("z", &z) != tinyxml2::XML_SUCCESS || z < 0 ||
            z > MLayoutBuilder::kMaxCoordinate) {
            return fail(element, "\"z\" is not a layer from 0 to " + std::to_string(MLayoutBuilder::kMaxCoordinate));
        }
        return true;
    }

    // Tiles one tile apart from first to last (both included) along one axis.
    bool span(const XMLElement& element, const char* from, const char* to, int& first, int& count) {
        int last = 0;
        if (!halfCells(element, from, first) || !halfCells(element, to, last)) {
            return false;
        }
        // From 0 to 3 is cells 0 to 6, so 6 / 2 + 1 = 4 tiles. From 0.5 to 3 is 5 cells, an odd
        // distance that no row of whole tiles fills. Equal ends give one tile.
        if (last < first || (last - first) % 2 != 0) {
            return fail(element, std::string("\"") + from + "\" to \"" + to + "\" is not a whole number of tiles");
        }
        count = (last - first) / 2 + 1;
        return true;
    }

    bool readPart(const XMLElement& part, int layerZ) {
        int z = 0;
        if (!layerOf(part, layerZ, z)) {
            return false;
        }
        const char* name = part.Name();
        int left = 0;
        int top = 0;
        int columns = 1;
        int rows = 1;
        bool read = false;
        if (std::strcmp(name, "tile") == 0) {
            read = halfCells(part, "x", left) && halfCells(part, "y", top);
        } else if (std::strcmp(name, "row") == 0) {
            read = halfCells(part, "y", top) && span(part, "left", "right", left, columns);
        } else if (std::strcmp(name, "column") == 0) {
            read = halfCells(part, "x", left) && span(part, "top", "bottom", top, rows);
        } else if (std::strcmp(name, "block") == 0) {
            read = span(part, "left", "right", left, columns) && span(part, "top", "bottom", top, rows);
        } else {
            return fail(part, "not a tile, row, column, block or layer");
        }
        // A tile is two cells wide and high, hence the steps of 2: a row from 1 to 3 adds x 2, 4
        // and 6. A failed attribute or a refused tile clears read, which skips the rest.
        for (int row = 0; read && row < rows; ++row) {
            for (int column = 0; read && column < columns; ++column) {
                read = builder_.add(left + 2 * column, top + 2 * row, z, part.GetLineNum(), error_);
            }
        }
        return read;
    }

    MLayoutTextError& error_;
    MLayoutBuilder builder_;
};

void readMaps(const XMLElement& mahjongg, std::vector<MGnomeMapEntry>& maps) {
    for (const XMLElement* map = mahjongg.FirstChildElement("map"); map != nullptr;
         map = map->NextSiblingElement("map")) {
        MGnomeMapEntry entry;
        const char* name = map->Attribute("name");
        const char* scoreName = map->Attribute("scorename");
        // An empty name falls back to scorename; the last choice is an empty text because a
        // std::string must not be assigned a null pointer.
        entry.name = name != nullptr && *name != '\0' ? name : scoreName != nullptr ? scoreName : "";
        entry.ok = MapReader(entry.error).run(*map, entry.layout);
        maps.push_back(std::move(entry));
    }
}

}  // namespace

bool MGnomeMap::isMap(const std::string& text) {
    // A search without parsing: the text may occur anywhere, after an XML declaration for example,
    // and parse() decides whether the document holds maps.
    return text.find("<mahjongg") != std::string::npos;
}

bool MGnomeMap::parse(const std::string& text, std::vector<MGnomeMapEntry>& maps, MLayoutTextError& error) {
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        error = {document.ErrorLineNum(), 0, std::string("not well-formed XML: ") + document.ErrorName()};
        return false;
    }
    // The list may already hold maps from earlier calls, so success is judged by its growth. A map
    // that failed to read counts as well.
    const size_t before = maps.size();
    for (const XMLElement* root = document.FirstChildElement("mahjongg"); root != nullptr;
         root = root->NextSiblingElement("mahjongg")) {
        readMaps(*root, maps);
    }
    if (maps.size() == before) {
        error = {0, 0, "no <map> inside a <mahjongg> element"};
        return false;
    }
    return true;
}
