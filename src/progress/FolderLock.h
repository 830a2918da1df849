#pragma once

#include <string>

// An advisory lock on a data folder, held through a lock file in it for as long as the object
// lives: a second program on the same folder learns it is not alone instead of racing the
// first one's saves. The operating system drops the lock when the holder dies.
class FolderLock {
public:
    enum class State {
        Held,      // this program is the folder's only user
        Taken,     // another program holds the folder
        Unusable,  // no lock file can be made here (a read-only folder): nobody can hold it
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Tries once, without waiting, to hold lockPath; lets go of any lock held before.
    State acquire(const std::string& lockPath);
    void release();
    State state() const { return state_; }

private:
    int fd_ = -1;
    State state_ = State::Unusable;
};
