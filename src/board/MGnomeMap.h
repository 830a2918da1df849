#pragma once

#include "board/MLayout.h"
#include "board/MLayoutText.h"

#include <string>
#include <vector>

// One <map> of a GNOME Mahjongg map file: its name and either its layout or why it has none.
struct MGnomeMapEntry {
    std::string name;
    MLayout layout;
    bool ok = false;
    MLayoutTextError error;
};

// GNOME Mahjongg's "mahjongg.map": <mahjongg> elements holding any number of <map name="...">,
// each made of <tile x y>, <row y left right>, <column x top bottom> and <block left right top
// bottom> elements, in whole or half tiles, with z on the element or on an enclosing <layer z>.
class MGnomeMap {
public:
    static bool isMap(const std::string& text);
    // Every map of the file, each on its own (a damaged map does not hide the others); false
    // with the reason when the file is no map file at all.
    static bool parse(const std::string& text, std::vector<MGnomeMapEntry>& maps, MLayoutTextError& error);
};
