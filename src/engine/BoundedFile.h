#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lx {

// Files read and written without trusting what stands at their name. A read opens without
// waiting (a named pipe or a device is refused, never read), takes a regular file only, and
// refuses one larger than its cap before allocating anything. A write goes into a regular file,
// made when missing, and neither waits on nor replaces anything else that stands at the name
// (a pipe with no reader, a device, a folder).
class BoundedFile {
public:
    enum class ReadResult {
        Read,     // bytes hold the whole file
        Missing,  // nothing stands at the name
        Refused,  // something unreadable, not a regular file, or larger than the cap
    };

    BoundedFile() = delete;

    // error says why on Refused; bytes are empty unless the whole file was read.
    static ReadResult read(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes,
                           std::string& error);
    // At most count bytes from the start of the regular file, for a reader that needs only its
    // header (fewer when the file is shorter); opened as read() opens it, whatever its size.
    static ReadResult readHead(const std::string& path, std::size_t count, std::vector<uint8_t>& bytes,
                               std::string& error);
    // The whole file as text; false, with error, unless read() reads it.
    static bool readText(const std::string& path, std::size_t maxBytes, std::string& text, std::string& error);
    // Replaces the contents of the regular file at path (or makes it); false, with error, when
    // something else stands there or a step fails.
    static bool write(const std::string& path, const void* data, std::size_t size, std::string& error);
    // The regular file at path opened for writing and emptied (made when missing), as write()
    // opens it, for a caller that writes as it goes; -1, with error, when write() would fail.
    static int openForWriting(const std::string& path, std::string& error);
    // Writes every byte to the descriptor, through interruptions; false on an error.
    static bool writeAll(int fd, const void* data, std::size_t size);
};

}  // namespace lx
