#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/BoundedFile.h"

// Replaces a small file so that the disk always holds either the old or the new contents, even
// when the process dies or the power fails in the middle: the bytes go to a temporary file of
// its own in the same folder, are synced, and the temporary file is renamed over the old one.
// Reads such a file back without trusting what stands at its name.
class AtomicFile {
public:
    using ReadResult = lx::BoundedFile::ReadResult;

    // The folder-unique temporary name a write goes through starts with this.
    static std::string temporaryPrefix(const std::string& path);
    // Removes the temporary files that writes of path died before renaming: regular files in
    // path's own folder named path's name, ".tmp." and the six letters or digits a write adds.
    // Only for a program sure that no write of path is under way.
    static void removeTemporaries(const std::string& path);

    // False (and the old file untouched) when any step fails; error then says which. When
    // path is a symbolic link, the link stays and the file it points to is replaced.
    static bool write(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

    // The whole file, when it is a regular file of at most maxBytes; opening never waits (a
    // named pipe or a device at the name is refused, not read). error says why on Refused.
    static ReadResult read(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes,
                           std::string& error);
};
