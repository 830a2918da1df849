#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Writes the game file on a thread of its own: an atomic write waits for the disk (several
// milliseconds for its syncs), which the frame that took a pair must not. Bytes handed over
// replace those still waiting, so the disk gets the newest game and no queue builds up. Built
// without threads (LUMARIX_NO_THREADS), it writes on the caller's thread instead.
class GameFileWriter {
public:
    // The writer of the program; its thread starts with the first write.
    static GameFileWriter& shared();

    GameFileWriter() = default;
    GameFileWriter(const GameFileWriter&) = delete;
    GameFileWriter& operator=(const GameFileWriter&) = delete;
    // Writes what waits, then stops the thread.
    ~GameFileWriter();

    // Hands the bytes of path over; they reach the disk atomically, soon.
    void write(std::string path, std::vector<uint8_t> bytes);
    // Drops what waits for path and waits for a write of it in flight: afterwards the caller
    // may write or remove the file itself without being overtaken.
    void cancel(const std::string& path);
    // Waits until everything handed over is on the disk (or failed).
    void finish();
    // The failure of the last background write, once; empty when there was none. The writer's
    // thread never logs itself: the log belongs to the main thread.
    std::string takeError();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<std::pair<std::string, std::vector<uint8_t>>> pending_;
    std::string writingPath_;  // the path being written, empty when idle
    std::string error_;
    bool stopping_ = false;
    std::thread thread_;
};
