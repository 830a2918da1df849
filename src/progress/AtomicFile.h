#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Replaces a small file so that the disk always holds either the old or the new contents, even
// when the process dies or the power fails in the middle: the bytes go to a temporary file in
// the same folder, are synced, and the temporary file is renamed over the old one.
class AtomicFile {
public:
    // The temporary file a write goes through before it takes the final name.
    static std::string temporaryPath(const std::string& path);

    // False (and the old file untouched) when any step fails; error then says which.
    static bool write(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
};
