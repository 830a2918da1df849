/*
 * Holds one waiting write, a path with its bytes, which write() fills and a background thread
 * empties to the disk. One mutex guards that slot, the path in flight, the error and the stop
 * flag. wake_ tells the thread of work or of stopping, and idle_ tells cancel() and finish() that
 * a write has ended.
 */
#include "play/GameFileWriter.h"

#include "progress/AtomicFile.h"

GameFileWriter& GameFileWriter::shared() {
    static GameFileWriter writer;
    return writer;
}

GameFileWriter::~GameFileWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        // The mutex is free again by now, as run() needs it to wake and finish.
        thread_.join();
    }
}

void GameFileWriter::write(std::string path, std::vector<uint8_t> bytes) {
#ifdef LUMARIX_NO_THREADS
    // A build without threads (the browser's, whose files are in memory) writes at once.
    std::string error;
    if (!AtomicFile::write(path, bytes, error)) {
        std::lock_guard<std::mutex> lock(mutex_);
        error_ = error;
    }
    return;
#endif
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.emplace(std::move(path), std::move(bytes));
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { run(); });
        }
    }
    wake_.notify_one();
}

void GameFileWriter::cancel(const std::string& path) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (pending_ && pending_->first == path) {
        pending_.reset();
    }
    // The slot was cleared under this same lock, so what is left to wait for is a write in flight.
    idle_.wait(lock, [&] { return writingPath_ != path; });
}

void GameFileWriter::finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [&] { return !pending_ && writingPath_.empty(); });
}

std::string GameFileWriter::takeError() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(error_, std::string());
}

void GameFileWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return pending_ || stopping_; });
        if (!pending_) {
            return;  // stopping, with nothing left to write
        }
        auto [path, bytes] = std::move(*pending_);
        pending_.reset();
        // Set before unlocking, so that cancel() and finish() see the write while the disk is
        // busy.
        writingPath_ = path;
        lock.unlock();
        std::string error;
        const bool written = AtomicFile::write(path, bytes, error);
        lock.lock();
        if (!written) {
            error_ = error;
        }
        writingPath_.clear();
        idle_.notify_all();
    }
}
