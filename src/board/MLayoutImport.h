#pragma once

#include "board/MLayout.h"
#include "board/MLayoutText.h"

#include <string>
#include <vector>

// One layout found in a foreign file: the name it goes by, its layout with a paced target
// time, or the reason it could not be placed or dealt (line 0: the file as a whole).
struct MImportedLayout {
    std::string name;
    MLayout layout;
    bool ok = false;
    MLayoutTextError error;
};

// Brings the peers' layouts in: KMahjongg ".layout" files (named by the ".desktop" file beside
// them) and GNOME Mahjongg map files (every map they hold), told apart by their content.
class MLayoutImport {
public:
    // The layouts of one file; a single entry that is not ok when the file cannot be read or
    // is of neither format.
    static std::vector<MImportedLayout> importFile(const std::string& path);
    // The same from the file's text; desktopText is the ".desktop" beside a KMahjongg layout
    // (may be empty) and fallbackName the name when nothing inside the files gives one.
    static std::vector<MImportedLayout> importText(const std::string& text, const std::string& desktopText,
                                                   const std::string& fallbackName);
    // The untranslated "Name=" of a ".desktop" file; empty when it has none.
    static std::string desktopName(const std::string& desktopText);
    // A file name for a layout name: letters, digits and a few harmless marks kept, anything
    // that could leave the folder or hide the file ("/", "\\", a leading ".", control
    // characters) replaced by "_"; never empty, at most kMaxFileStem bytes.
    static std::string fileStem(const std::string& name);
    // Whether the layout's tiles offer two free tiles at once, so that a deal can begin: a layout
    // can pass every check and still never do.
    static bool deals(const MLayout& layout);

    static constexpr size_t kMaxFileStem = 64;
    static constexpr const char* kCannotDeal = "the tiles cannot be dealt (they never offer two free tiles at once)";
    // The largest layout, map or ".desktop" file read: the brought-in layouts' cap, far above the
    // peers' largest (a map file of every GNOME layout is some 40 KB).
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;
};
