/*
 * Resolves file names against a resource root and search folders, reads and writes whole files,
 * and picks the writable folder. Reading goes through fullPathForFilename and then BoundedFile,
 * which enforces the size limit; writing takes a full path and skips the lookup. Root, search
 * folders and writable folder are shared state of the single instance, so changing them affects
 * later lookups everywhere.
 */
#include "engine/FileUtils.h"

#include "engine/BoundedFile.h"
#include "engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace lx {

namespace fs = std::filesystem;

namespace {

// An empty path stays empty: adding a slash would turn an unset root into the file system's root.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

// The error_code overload keeps a missing or unreadable path from throwing; it simply counts as no
// file. Folders are rejected as well.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setResourceRoot(const std::string& root) {
    root_ = withSlash(root);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& folders) {
    searchPaths_ = folders;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty())
        return "";
    if (isAbsolutePath(name))
        return isRegularFile(name) ? name : "";
    // With root "/app/" and folders "hd" and "sd", "a.png" is tried as "/app/hd/a.png",
    // "/app/sd/a.png" and finally "/app/a.png". An absolute folder is used without the root.
    for (const std::string& folder : searchPaths_) {
        std::string base = isAbsolutePath(folder) ? withSlash(folder) : root_ + withSlash(folder);
        std::string candidate = base + name;
        if (isRegularFile(candidate))
            return candidate;
    }
    std::string candidate = root_ + name;
    if (isRegularFile(candidate))
        return candidate;
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name, std::size_t maxBytes) const {
    std::string path = fullPathForFilename(name);
    if (path.empty())
        return {};
    std::vector<uint8_t> bytes;
    std::string error;
    // Just a refusal is logged; the other results pass silently, and a missing file has already
    // returned above.
    if (BoundedFile::read(path, maxBytes, bytes, error) == BoundedFile::ReadResult::Refused) {
        log("FileUtils: %s", error.c_str());
    }
    return bytes;
}

// A missing file and an empty one both give "", so use isFileExist to tell them apart.
std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::vector<uint8_t> data = getDataFromFile(name);
    return std::string(data.begin(), data.end());
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    std::string error;
    if (!BoundedFile::write(fullPath, data.data(), data.size(), error)) {
        log("FileUtils: %s", error.c_str());
        return false;
    }
    return true;
}

// Unless a folder was set, the environment is read again on each call. A relative XDG_DATA_HOME is
// passed over in favour of HOME, and the working directory is the last resort. The result of
// createDirectory is not reported, so a returned path does not prove that the folder exists.
std::string FileUtils::getWritablePath() const {
    std::string path = writablePath_;
    if (path.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg && xdg[0] == '/') {
            path = withSlash(xdg) + "lumarix/";
        } else if (home && *home) {
            path = withSlash(home) + ".local/share/lumarix/";
        } else {
            path = "./lumarix/";
        }
    }
    createDirectory(path);
    return path;
}

void FileUtils::setWritablePath(const std::string& folder) {
    // An empty folder brings back the choice by environment in getWritablePath.
    if (folder.empty()) {
        writablePath_.clear();
        return;
    }
    // Paths under this folder are written into saved files (an own layout's place in the game
    // file); a relative one would name another file once the program starts from another folder.
    std::error_code ec;
    // Started from "/srv", "save/../data" becomes "/srv/data/". If the absolute path cannot be
    // determined, the folder is kept as given.
    const fs::path absolute = fs::absolute(folder, ec);
    writablePath_ = withSlash(ec ? folder : absolute.lexically_normal().string());
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Asks whether the folder is there now, because create_directories also returns false when it
    // already existed.
    return fs::is_directory(path, ec);
}

void FileUtils::reset() {
    root_.clear();
    searchPaths_.clear();
    writablePath_.clear();
}

}  // namespace lx
