/*
 * Locates the asset folders by paths relative to the program's file and reports the first that is
 * missing; failing file system calls set an error code instead of throwing.
 */
#include "app/AssetRoot.h"

#include <filesystem>

namespace lx {

std::string AssetRoot::forProgram(const std::string& programPath, const std::string& installedRelative) {
    const std::filesystem::path folder = std::filesystem::path(programPath).parent_path();
    std::error_code error;
    // From /opt/bin, "../share/lumarix" becomes /opt/share/lumarix; the ".." is resolved as text.
    const std::filesystem::path installed = (folder / installedRelative).lexically_normal();
    if (!installedRelative.empty() && std::filesystem::is_directory(installed, error)) {
        return installed.string() + "/";
    }
    return (folder.parent_path() / "assets").string() + "/";
}

std::string AssetRoot::firstMissingFolder(const std::string& root, const std::vector<std::string>& folders) {
    std::error_code error;
    // Checked first, so a missing root is named itself rather than its first subfolder.
    if (!std::filesystem::is_directory(root, error)) {
        return root;
    }
    for (const std::string& folder : folders) {
        const std::filesystem::path path = std::filesystem::path(root) / folder;
        if (!std::filesystem::is_directory(path, error)) {
            return path.string();
        }
    }
    return "";
}

std::string AssetRoot::runningProgram(const char* argv0) {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // The link gives the real file even when argv[0] is a bare command name.
    if (error) {
        program = std::filesystem::absolute(argv0, error);
    }
    return program.string();
}

}  // namespace lx
