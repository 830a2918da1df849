/*
 * Turns the manifest text into a flat list of entries. load() feeds each line to parseLine(),
 * which checks the words and lets expand() turn a name pattern into one entry per name; ofKind()
 * then hands out copies filtered by kind. Reading stops at the first bad line, leaving its message
 * in error_ and the earlier entries in place.
 */
#include "AssetManifest.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

bool AssetManifest::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        error_ = "AssetManifest: can not open " + path;
        return false;
    }
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (!parseLine(text, line))
            return false;
    }
    return true;
}

bool AssetManifest::parseLine(const std::string& text, int line) {
    // Everything from # on is cut off. A blank or comment-only line then has no first word and is
    // accepted without adding an entry.
    std::istringstream words(text.substr(0, text.find('#')));
    Entry entry;
    entry.line = line;
    std::string pattern, word;
    if (!(words >> entry.kind))
        return true;
    static const std::string kinds[] = {"sheet", "frame", "file", "sound", "skeleton", "data"};
    const bool known = std::find(std::begin(kinds), std::end(kinds), entry.kind) != std::end(kinds);
    if (!known || !(words >> pattern)) {
        error_ = "AssetManifest: line " + std::to_string(line) + " is not an entry: " + text;
        return false;
    }
    while (words >> word) {
        if (word.size() > 1 && word[0] == '@') {
            entry.sheet = word.substr(1);
        } else if (word.rfind("owner=", 0) == 0) {
            entry.owner = word.substr(6);
        } else {
            error_ = "AssetManifest: line " + std::to_string(line) + " has an unknown word " + word;
            return false;
        }
    }
    for (const std::string& name : expand(pattern)) {
        entry.name = name;
        entries_.push_back(entry);
    }
    return true;
}

std::vector<AssetManifest::Entry> AssetManifest::ofKind(const std::string& kind) const {
    std::vector<Entry> out;
    for (const Entry& e : entries_) {
        if (e.kind == kind)
            out.push_back(e);
    }
    return out;
}

std::vector<std::string> AssetManifest::expand(const std::string& pattern) {
    const size_t open = pattern.find('{');
    // A failed find() returns npos, and searching from npos fails too, so any missing piece ends
    // in the pattern being returned unchanged.
    const size_t dots = pattern.find("..", open);
    const size_t close = pattern.find('}', dots);
    if (open == std::string::npos || dots == std::string::npos || close == std::string::npos)
        return {pattern};
    const int first = std::atoi(pattern.substr(open + 1, dots - open - 1).c_str());
    const int last = std::atoi(pattern.substr(dots + 2, close - dots - 2).c_str());
    std::vector<std::string> out;
    for (int n = first; n <= last; ++n) {
        // For t_{1..2}_{8..9}.png the rest, _{8..9}.png, expands to two names for each n, giving 2
        // * 2 = 4.
        for (const std::string& rest : expand(pattern.substr(close + 1))) {
            out.push_back(pattern.substr(0, open) + std::to_string(n) + rest);
        }
    }
    return out;
}
