/*
 * Turns a folder of layout files into a list for the level selection, with a reason attached to
 * those that cannot be played. The scan gathers and sorts candidate paths, then hands each one to
 * the examination, which reads the file, loads it as a layout and computes its digest. A failure
 * ends up as text in the entry, so one damaged file does not stop the rest.
 */
#include "board/MyLayoutsShelf.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "board/MGameFile.h"
#include "board/MLayout.h"
#include "common/LevelId.h"
#include "engine/BoundedFile.h"
#include "engine/Log.h"

namespace {

// The name must be longer than the ending, so a file called just ".umm" is refused, as are names
// starting with a dot.
bool isLayoutName(const std::string& name) {
    const std::string_view ending = LevelId::kLayoutEnding;
    return name.size() > ending.size() && name.ends_with(ending) && name.front() != '.';
}

}  // namespace

std::vector<MyLayoutFile> MyLayoutsShelf::scan(const std::string& folder) {
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        if (error != std::errc::no_such_file_or_directory) {
            lx::log("MyLayoutsShelf: the folder %s cannot be read (%s)", folder.c_str(), error.message().c_str());
        }
        return {};
    }
    for (const std::filesystem::directory_entry& entry : entries) {
        // Folders and the like are left out here; what stands at a file's name is the reader's to refuse.
        if (std::error_code kind; !entry.is_directory(kind) && isLayoutName(entry.path().filename().string())) {
            // An entry whose kind cannot be determined also gets here, since is_directory returns
            // false on an error; examine() then gives the reason.
            paths.push_back(entry.path());
        }
    }
    // Directory iteration has no guaranteed order, so sorting must come before the cut: of 1003
    // files, the last three by name are dropped.
    std::sort(paths.begin(), paths.end());
    if (paths.size() > kMaxFiles) {
        lx::log("MyLayoutsShelf: %s holds %zu layout files; the first %zu are listed", folder.c_str(), paths.size(),
                kMaxFiles);
        paths.resize(kMaxFiles);
    }
    std::vector<MyLayoutFile> files;
    files.reserve(paths.size());
    for (const std::filesystem::path& path : paths) {
        files.push_back(examine(path.string()));
        if (const MyLayoutFile& file = files.back(); !file.playable()) {
            lx::log("MyLayoutsShelf: %s cannot be played: %s", file.fileName.c_str(), file.problem.c_str());
        }
    }
    return files;
}

MyLayoutFile MyLayoutsShelf::examine(const std::string& path) {
    MyLayoutFile file;
    file.path = path;
    file.fileName = std::filesystem::path(path).filename().string();
    // Set before reading, so a file that fails still has a name to show.
    file.title = std::filesystem::path(path).stem().string();
    std::vector<uint8_t> bytes;
    std::string error;
    switch (lx::BoundedFile::read(path, MLayout::kMaxFileBytes, bytes, error)) {
        case lx::BoundedFile::ReadResult::Read:
            break;
        case lx::BoundedFile::ReadResult::Missing:
            file.problem = "the file is gone";
            return file;
        case lx::BoundedFile::ReadResult::Refused:
            file.problem = error;
            return file;
    }
    MLayout layout;
    if (!layout.load(bytes.data(), bytes.size(), &error)) {
        file.problem = error;
        return file;
    }
    // Taken from the very bytes that were just checked; an entry with a problem keeps digest 0.
    file.digest = MGameFile::digest(bytes.data(), bytes.size());
    return file;
}
