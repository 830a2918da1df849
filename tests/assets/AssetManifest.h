#pragma once

#include <string>
#include <vector>

// The list of every asset the game loads by name (tools/assets/manifest.txt), ranges expanded.
class AssetManifest {
public:
    struct Entry {
        std::string kind;   // "sheet", "frame", "file", "sound", "skeleton" or "data"
        std::string name;   // file or frame name, e.g. "box_btn.png"
        std::string sheet;  // the sheet a frame must be in; empty for any splash-loaded sheet
        std::string owner;  // who draws it when that is not the art pipeline itself
        int line = 0;
    };

    // Reads the manifest; false with `error()` set when the file is missing or a line is malformed.
    bool load(const std::string& path);
    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<Entry> ofKind(const std::string& kind) const;
    const std::string& error() const { return error_; }

    // "a_{0..2}.png" -> a_0.png, a_1.png, a_2.png; several ranges multiply out.
    static std::vector<std::string> expand(const std::string& pattern);

private:
    bool parseLine(const std::string& text, int line);

    std::vector<Entry> entries_;
    std::string error_;
};
