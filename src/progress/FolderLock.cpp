/*
 * Holds an exclusive flock() on the lock file for as long as fd_ stays open. Closing the
 * descriptor gives the lock up; the file itself stays on disk.
 */
#include "progress/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

FolderLock::~FolderLock() {
    release();
}

FolderLock::State FolderLock::acquire(const std::string& lockPath) {
    release();
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
        state_ = State::Unusable;
        return state_;
    }
    int status = 0;
    do {
        status = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (status != 0 && errno == EINTR);
    if (status == 0) {
        state_ = State::Held;
        return state_;
    }
    // errno is read before close() can change it; EWOULDBLOCK means the lock is held elsewhere.
    state_ = errno == EWOULDBLOCK ? State::Taken : State::Unusable;
    ::close(fd_);
    fd_ = -1;
    return state_;
}

void FolderLock::release() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    state_ = State::Unusable;
}
