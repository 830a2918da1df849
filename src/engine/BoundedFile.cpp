#include "engine/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool readAll(int fd, std::size_t maxBytes, std::vector<uint8_t>& bytes) {
    uint8_t chunk[4096];
    while (true) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got == 0;
        }
        // The size was checked at the open, but a file may grow while it is read.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            errno = EFBIG;
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

}  // namespace

BoundedFile::ReadResult BoundedFile::read(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes,
                                          std::string& error) {
    bytes.clear();
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            return ReadResult::Missing;
        }
        error = describe("cannot open", path);
        return ReadResult::Refused;
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        error = describe("cannot inspect", path);
        return ReadResult::Refused;
    }
    if (!S_ISREG(status.st_mode)) {
        error = path + " is not a regular file";
        return ReadResult::Refused;
    }
    if (static_cast<unsigned long long>(status.st_size) > maxBytes) {
        error = path + " holds " + std::to_string(status.st_size) + " bytes, more than the " +
                std::to_string(maxBytes) + " a real one can";
        return ReadResult::Refused;
    }
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    if (!readAll(fd.get(), maxBytes, bytes)) {
        error = describe("cannot read", path);
        bytes.clear();
        return ReadResult::Refused;
    }
    return ReadResult::Read;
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
    if (::fstat(fd.get(), &status) != 0) {
        error = describe("cannot inspect", path);
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        error = path + " is not a regular file; it is left as it is";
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
