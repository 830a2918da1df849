#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The folder of the player's own layouts, "layouts" beside the progress file: the level
// selection lists the ".umm" files in it, and files dropped onto the window are brought into it.
// Bringing a file in never replaces one already there, reads nothing but a regular file of a
// size a layout may have, and knows nothing of the data folder's lock: its caller asks first.
class MLayoutFolder {
public:
    static constexpr const char* kFolderName = "layouts";
    // The number a name gets at most to keep apart from the files already there ("Name 2" ...).
    static constexpr int kMaxNameNumber = 999;
    // A file being brought in is written whole under this name and six more letters first.
    static constexpr const char* kTemporaryPrefix = ".incoming.tmp.";

    MLayoutFolder() = delete;

    // The folder in the writable folder, with a closing "/".
    static std::string path();

    // What bringing one file in came to: the names of the files written and why a layout of it
    // was not (the first reason; empty when every layout of the file was added).
    struct Import {
        std::vector<std::string> added;  // file names in the folder
        std::string refusal;
    };
    // Brings source into folder (made when missing): a ".umm" copied as it is, a KMahjongg
    // ".layout" or GNOME Mahjongg ".map" converted as `lumarix-level import` converts it (every
    // map of a file). A layout that fails the checks or cannot be dealt is refused, and so is
    // anything of another ending, not a regular file, or larger than its kind allows
    // (MLayout::kMaxFileBytes, MLayoutImport::kMaxFileBytes).
    static Import importFile(const std::string& source, const std::string& folder);
    // Removes what bringing files in left when the program died in the middle: regular files of
    // folder named kTemporaryPrefix and six letters. Only for the holder of the data folder's lock.
    static void removeLeftoverTemporaries(const std::string& folder);

    // Runs after files were added to the folder (the level selection lists it again). The id
    // removes it; listeners run on the thread that added the files, the main one.
    static int addChangeListener(std::function<void()> listener);
    static void removeChangeListener(int id);
    static void tellChanged();
};
