#pragma once
// Finding and reading files. A relative name is looked up as root + folder + "/" + name for
// each search folder in order (first match wins), then as root + name. Absolute names are
// taken as they are.
#include <cstdint>
#include <string>
#include <vector>

namespace lx {

class FileUtils {
public:
    static FileUtils* getInstance();

    // Prefix of relative search folders; ends with "/" (added when missing).
    void setResourceRoot(const std::string& root);
    void setSearchPaths(const std::vector<std::string>& folders);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Full path of the first match, or "" when there is none.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }
    // The whole file; empty when missing (no log: the caller names itself in its own log line).
    // A file larger than this is not read: the largest asset is about 1 MB.
    static constexpr std::size_t kMaxFileBytes = 32u << 20;
    // The whole file, when it is a regular file of at most maxBytes; empty otherwise, with one
    // log line when something other than nothing stands at the name. Never waits.
    std::vector<uint8_t> getDataFromFile(const std::string& name, std::size_t maxBytes = kMaxFileBytes) const;
    std::string getStringFromFile(const std::string& name) const;
    // Writes a whole file (full path); false on failure.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;

    // The app's writable folder, ending with "/": set by the app (--data-dir), else
    // $XDG_DATA_HOME/lumarix/ or ~/.local/share/lumarix/. Created when missing.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& folder);
    bool createDirectory(const std::string& path) const;

    // Forgets the resource root, search folders and writable folder (tests).
    void reset();

private:
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace lx
