#include "progress/AtomicFile.h"

#include "engine/BoundedFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kTemporaryMark = ".tmp.";
// mkostemp's letters after the mark.
constexpr std::size_t kTemporaryLetters = 6;

bool isTemporaryName(const std::string& name, const std::string& prefix) {
    return name.size() == prefix.size() + kTemporaryLetters && name.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::string describe(const char* step, const std::string& path) {
    return std::string(step) + " " + path + ": " + std::strerror(errno);
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // "/data/x" gives "/data"; for "/x" the part before the slash is empty, so the root is named
    // outright.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable; a folder that cannot be synced costs durability, not data.
void syncFolder(const std::string& path) {
    int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The name the new contents must take. A symbolic link is followed (through every link, even
// to a target not made yet) and the link kept; but a link to anything other than a regular
// file (a device, a pipe, a folder, a loop) is itself replaced, never what it points to.
std::string replacedName(const std::string& path) {
    std::string name = path;
    // The bound ends a loop of links, which then falls back to path itself.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        if (::lstat(name.c_str(), &status) != 0) {
            // ENOENT means the name is still free, so the file can be made there; any other error
            // falls back to path.
            return errno == ENOENT ? name : path;
        }
        if (!S_ISLNK(status.st_mode)) {
            return S_ISREG(status.st_mode) ? name : path;
        }
        char target[PATH_MAX];
        // readlink() adds no terminating zero, so the text is built from the returned length.
        const ssize_t length = ::readlink(name.c_str(), target, sizeof target - 1);
        if (length <= 0) {
            return path;
        }
        const std::string pointed(target, static_cast<std::size_t>(length));
        // A relative link counts from the folder of the link: "/data/a" pointing to "b/c" gives
        // "/data/b/c".
        name = pointed.front() == '/' ? pointed : folderOf(name) + "/" + pointed;
    }
    return path;
}

}  // namespace

void AtomicFile::removeTemporaries(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string prefix = path.substr(path.find_last_of('/') + 1) + kTemporaryMark;
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (!isTemporaryName(name, prefix)) {
            continue;
        }
        const std::string full = folder + "/" + name;
        struct stat status {};
        if (::lstat(full.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            ::unlink(full.c_str());
        }
    }
    ::closedir(listing);
}

std::string AtomicFile::temporaryPrefix(const std::string& path) {
    return replacedName(path) + kTemporaryMark;
}

bool AtomicFile::write(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    const std::string target = replacedName(path);
    // A name of its own for every save: two programs saving at once never share a temporary file.
    std::string temporary = target + kTemporaryMark + "XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = describe("cannot create", temporary);
        return false;
    }
    bool written =
        ::fchmod(fd, 0644) == 0 && lx::BoundedFile::writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    if (!written) {
        error = describe("cannot write", temporary);
    }
    if (::close(fd) != 0 && written) {
        error = describe("cannot close", temporary);
        written = false;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        error = describe("cannot rename over", target);
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(target);
    return true;
}

AtomicFile::ReadResult AtomicFile::read(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes,
                                        std::string& error) {
    return lx::BoundedFile::read(path, maxBytes, bytes, error);
}
