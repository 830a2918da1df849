#include "engine/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lx {
namespace {

std::string describe(const char* step, const std::string& path) {
    return std::string(step) + " " + path + ": " + std::strerror(errno);
}

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Hands the descriptor over to the caller.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now, for the error a close may report (a full disk shows there).
    bool close() { return ::close(release()) == 0; }

private:
    int fd_;
};

// Reads to the end of the file, refusing it (EFBIG) when it holds more than limit bytes, or,
// with stopAtLimit, keeping its first limit bytes.
bool readAll(int fd, std::size_t limit, bool stopAtLimit, std::vector<uint8_t>& bytes) {
    uint8_t chunk[4096];
    while (bytes.size() < limit || !stopAtLimit) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got == 0;
        }
        auto size = static_cast<std::size_t>(got);
        // The size was checked at the open, but a file may grow while it is read.
        if (bytes.size() + size > limit) {
            if (!stopAtLimit) {
                errno = EFBIG;
                return false;
            }
            size = limit - bytes.size();
        }
        bytes.insert(bytes.end(), chunk, chunk + size);
    }
    return true;
}

// Whether the open descriptor is a regular file (its status then tells the size); error says
// why not, ending with `refusal` when something else stands at the name.
bool isRegular(int fd, const std::string& path, struct stat& status, const char* refusal, std::string& error) {
    if (::fstat(fd, &status) != 0) {
        error = describe("cannot inspect", path);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = path + " is not a regular file" + refusal;
        return false;
    }
    return true;
}

// Opens a regular file for reading without waiting on what stands at the name; its status
// tells the size. -1 with error set (or nothing set when the name is free) otherwise.
int openRegular(const std::string& path, struct stat& status, std::string& error) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno != ENOENT) {
            error = describe("cannot open", path);
        }
        return -1;
    }
    return isRegular(fd.get(), path, status, "", error) ? fd.release() : -1;
}

// The whole file, or with wholeOnly false its first limit bytes, as read() and readHead() say.
BoundedFile::ReadResult readUpTo(const std::string& path, std::size_t limit, bool wholeOnly,
                                 std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    error.clear();
    struct stat status {};
    Descriptor fd(openRegular(path, status, error));
    if (fd.get() < 0) {
        return error.empty() ? BoundedFile::ReadResult::Missing : BoundedFile::ReadResult::Refused;
    }
    const auto size = static_cast<unsigned long long>(status.st_size);
    if (wholeOnly && size > limit) {
        error = path + " holds " + std::to_string(size) + " bytes, more than the " + std::to_string(limit) +
                " a real one can";
        return BoundedFile::ReadResult::Refused;
    }
    bytes.reserve(static_cast<std::size_t>(std::min<unsigned long long>(size, limit)));
    if (!readAll(fd.get(), limit, !wholeOnly, bytes)) {
        error = describe("cannot read", path);
        bytes.clear();
        return BoundedFile::ReadResult::Refused;
    }
    return BoundedFile::ReadResult::Read;
}

}  // namespace

BoundedFile::ReadResult BoundedFile::read(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes,
                                          std::string& error) {
    return readUpTo(path, maxBytes, true, bytes, error);
}

BoundedFile::ReadResult BoundedFile::readHead(const std::string& path, std::size_t count, std::vector<uint8_t>& bytes,
                                              std::string& error) {
    return readUpTo(path, count, false, bytes, error);
}

bool BoundedFile::readText(const std::string& path, std::size_t maxBytes, std::string& text, std::string& error) {
    std::vector<uint8_t> bytes;
    switch (read(path, maxBytes, bytes, error)) {
        case ReadResult::Missing:
            errno = ENOENT;
            error = describe("cannot open", path);
            return false;
        case ReadResult::Refused:
            return false;
        case ReadResult::Read:
            break;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

int BoundedFile::openForWriting(const std::string& path, std::string& error) {
    // No O_TRUNC: what stands at the name is looked at before anything of it changes. A pipe
    // without a reader fails at once (ENXIO) instead of waiting.
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        error = describe("cannot open", path);
        return -1;
    }
    struct stat status {};
    if (!isRegular(fd.get(), path, status, "; it is left as it is", error)) {
        return -1;
    }
    if (::ftruncate(fd.get(), 0) != 0) {
        error = describe("cannot empty", path);
        return -1;
    }
    return fd.release();
}

bool BoundedFile::writeAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(fd, bytes + done, size - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool BoundedFile::write(const std::string& path, const void* data, std::size_t size, std::string& error) {
    Descriptor fd(openForWriting(path, error));
    if (fd.get() < 0) {
        return false;
    }
    if (!writeAll(fd.get(), data, size)) {
        error = describe("cannot write", path);
        return false;
    }
    if (!fd.close()) {
        error = describe("cannot close", path);
        return false;
    }
    return true;
}

}  // namespace lx
