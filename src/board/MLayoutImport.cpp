/*
 * Recognises the format of a foreign layout text, parses it and returns one entry per layout, each
 * with its own result or reason. importFile reads the file and its description and passes both to
 * importText, which picks the parser by content and not by file ending. Entries that parsed then
 * go through finishEntry, which can still refuse them and otherwise sets the target time. fileStem
 * and deals also serve callers that write or check layouts.
 */
#include "board/MLayoutImport.h"

#include "board/MGnomeMap.h"
#include "board/MKmahjonggLayout.h"
#include "board/MLayoutPace.h"
#include "board/MStandaloneBoard.h"
#include "common/Random.h"
#include "engine/BoundedFile.h"

#include <cctype>
#include <filesystem>
#include <sstream>

namespace {

// Every import of a layout gets the same target time: the pacing draws from its own seed.
constexpr long kPaceSeed = 7;

MImportedLayout refused(const std::string& name, int line, const std::string& reason) {
    MImportedLayout entry;
    entry.name = name;
    entry.error = {line, 0, reason};
    return entry;
}

// The checks every layout of ours passes and a deal that begins, then the paced target time.
void finishEntry(MImportedLayout& entry) {
    // The trial deal runs only on a layout without problems, and just the first reason is
    // reported.
    std::vector<std::string> problems = entry.layout.problems();
    if (problems.empty() && !MLayoutImport::deals(entry.layout)) {
        problems.emplace_back(MLayoutImport::kCannotDeal);
    }
    if (!problems.empty()) {
        entry.ok = false;
        entry.error = {0, 0, problems.front()};
        return;
    }
    // A fresh generator for each entry keeps a map's time independent of the maps before it in the
    // file.
    Random random(kPaceSeed);
    entry.layout.targetTime = static_cast<uint16_t>(MLayoutPace::targetTime(entry.layout, random));
}

}  // namespace

std::vector<MImportedLayout> MLayoutImport::importText(const std::string& text, const std::string& desktopText,
                                                       const std::string& fallbackName) {
    std::vector<MImportedLayout> result;
    if (MKmahjonggLayout::isLayout(text)) {
        MImportedLayout entry;
        entry.name = desktopName(desktopText);
        if (entry.name.empty()) {
            entry.name = fallbackName;
        }
        entry.ok = MKmahjonggLayout::parse(text, entry.layout, entry.error);
        result.push_back(std::move(entry));
    } else if (MGnomeMap::isMap(text)) {
        std::vector<MGnomeMapEntry> maps;
        MLayoutTextError error;
        // This is a fault of the file as a whole, so it yields a single entry; faults of single
        // maps arrive in the maps themselves.
        if (!MGnomeMap::parse(text, maps, error)) {
            result.push_back(refused(fallbackName, error.line, error.reason));
            return result;
        }
        for (size_t k = 0; k < maps.size(); ++k) {
            MImportedLayout entry;
            // The number is the map's position in the file, counting named ones too: an unnamed
            // map after a named one gets the fallback name and "2".
            entry.name = maps[k].name.empty() ? fallbackName + " " + std::to_string(k + 1) : maps[k].name;
            entry.layout = std::move(maps[k].layout);
            entry.ok = maps[k].ok;
            entry.error = maps[k].error;
            result.push_back(std::move(entry));
        }
    } else {
        result.push_back(refused(fallbackName, 0, "neither a KMahjongg layout nor a GNOME Mahjongg map"));
        return result;
    }
    for (MImportedLayout& entry : result) {
        // An entry that failed to parse is passed over, which keeps the parser's error and its
        // line.
        if (entry.ok) {
            finishEntry(entry);
        }
    }
    return result;
}

std::vector<MImportedLayout> MLayoutImport::importFile(const std::string& path) {
    const std::filesystem::path file(path);
    std::string text;
    if (std::string why; !lx::BoundedFile::readText(path, kMaxFileBytes, text, why)) {
        return {refused(file.stem().string(), 0, "cannot read the file (" + why + ")")};
    }
    std::string desktop;
    std::filesystem::path desktopPath = file;
    desktopPath.replace_extension(".desktop");
    std::string unused;
    // The first test applies when the given file itself ends in ".desktop": it is not read again
    // as its own description.
    if (desktopPath == file || !lx::BoundedFile::readText(desktopPath.string(), kMaxFileBytes, desktop, unused)) {
        desktop.clear();  // a layout without its description is named by its file
    }
    return importText(text, desktop, file.stem().string());
}

// Takes the first "Name=" line with something after it. Translated keys such as "Name[de]=" do not
// match, and a bare "Name=" is skipped.
std::string MLayoutImport::desktopName(const std::string& desktopText) {
    std::istringstream in(desktopText);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.rfind("Name=", 0) == 0 && line.size() > 5) {
            return line.substr(5);
        }
    }
    return {};
}

// Replaces each byte outside the kept set with an underscore, path separators and a dot at the
// very start included: ".a/b" gives "_a_b".
std::string MLayoutImport::fileStem(const std::string& name) {
    std::string stem;
    for (char c : name) {
        // isalnum is undefined for negative values, which a plain char may hold for bytes above
        // 127.
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = std::isalnum(byte) != 0 || c == ' ' || c == '-' || c == '_' || c == '\'' || c == '&' ||
                          c == '(' || c == ')' || c == ',' || c == '!' || c == '+' || (c == '.' && !stem.empty());
        stem += kept ? c : '_';
        if (stem.size() == kMaxFileStem) {
            break;
        }
    }
    // Trimming follows the cut, because the cut may leave a blank or a dot at the end; the result
    // can therefore be shorter than the limit.
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.')) {
        stem.pop_back();
    }
    size_t begin = stem.find_first_not_of(' ');
    stem = begin == std::string::npos ? std::string() : stem.substr(begin);
    // A name that was empty or only blanks still gets a usable stem.
    return stem.empty() ? "layout" : stem;
}

// Tries one deal on a throwaway board, with a fixed seed so that repeated checks of a layout draw
// the same numbers.
bool MLayoutImport::deals(const MLayout& layout) {
    MStandaloneBoard board;
    Random random(1);
    return !board.deal(layout, random).gaveUp;
}
