#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One layout file of the player's own as the level selection lists it.
struct MyLayoutFile {
    // The full path, as a play screen is handed it.
    std::string path;
    // The file's name with its ending: the own results are kept under it.
    std::string fileName;
    // The name shown on its cell: the file's name without the ending.
    std::string title;
    // Of the file's bytes, as the play screen computes it for the layout it deals.
    uint64_t digest = 0;
    // Why the file cannot be played; empty when it can.
    std::string problem;

    bool playable() const { return problem.empty(); }
};

// The ".umm" files of the player's layouts folder, read and checked once when the level
// selection lists them: a file that cannot be played is listed with its reason, so a damaged
// one is seen (and can be fixed or removed) instead of vanishing.
class MyLayoutsShelf {
public:
    // Files listed at most: far more than anyone collects; a folder with more lists the first
    // ones by name and says so once in the log.
    static constexpr std::size_t kMaxFiles = 1000;

    // The layout files directly in `folder`, sorted by file name; nothing (and no log line)
    // when the folder is missing, one line when it cannot be read.
    static std::vector<MyLayoutFile> scan(const std::string& folder);
    // One file read and checked as scan() does.
    static MyLayoutFile examine(const std::string& path);
};
