#pragma once
// Where the shipped asset folders are, found from the program's own place so that an installed
// copy works from any prefix and the build tree's copy works as it is.
#include <string>
#include <vector>

namespace lx {

class AssetRoot {
public:
    // `installedRelative` is the installed asset folder seen from the program's folder
    // (../share/lumarix); when there is none, the build tree's ../assets is used.
    // The result ends with a separator.
    static std::string forProgram(const std::string& programPath, const std::string& installedRelative);

    // The first of `folders` (or the root itself) that is not a folder under root; empty when
    // every one is there.
    static std::string firstMissingFolder(const std::string& root, const std::vector<std::string>& folders);

    // The running program's own path (through /proc/self/exe, else argv[0] made absolute).
    static std::string runningProgram(const char* argv0);
};

}  // namespace lx
