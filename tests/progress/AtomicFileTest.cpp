#include "progress/AtomicFile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "progress/ProgressFile.h"

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(::testing::TempDir()) / ("lumarix_atomic_" + std::to_string(::getpid()) + "_" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "com.orvel.lumarix.settings").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<uint8_t> contents() const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path folder;
    std::string path;
};

TEST_F(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    std::string error;
    ASSERT_TRUE(AtomicFile::write(path, std::vector<uint8_t>(300, 7), error)) << error;
    ASSERT_TRUE(AtomicFile::write(path, {1, 2, 3}, error)) << error;
    EXPECT_EQ(contents(), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(fs::exists(AtomicFile::temporaryPath(path)));
}

TEST_F(AtomicFileTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    std::string error;
    ASSERT_TRUE(AtomicFile::write(path, {9}, error));
    // A folder standing where the temporary file must go makes the write fail.
    fs::create_directory(AtomicFile::temporaryPath(path));
    EXPECT_FALSE(AtomicFile::write(path, {1, 2}, error));
    EXPECT_NE(error.find(".tmp"), std::string::npos) << error;
    EXPECT_EQ(contents(), (std::vector<uint8_t>{9}));

    EXPECT_FALSE(AtomicFile::write((folder / "missing" / "file").string(), {1}, error));
}

// The state a saving loop writes at step n: each field says n, so a torn file shows up as
// fields that disagree or lists of the wrong length.
ProgressRecord stateAt(int n) {
    ProgressRecord r;
    r.hints = n;
    r.score = n;
    r.coins = n;
    r.bestTimes[0].assign(4 + static_cast<std::size_t>(n % 50), static_cast<uint32_t>(n));
    r.stars[2].assign(4 + static_cast<std::size_t>(n % 37), static_cast<uint32_t>(n));
    return r;
}

// Reads the file on disk and answers the step it holds, or -1 when it is not a whole state.
int stepOnDisk(const std::vector<uint8_t>& bytes) {
    ProgressRecord loaded;
    const auto result = ProgressFile::read(bytes.data(), bytes.size(), loaded);
    const int n = loaded.hints;
    if (!result.versionAccepted || result.cutShort || n < 0 || loaded.score != n || loaded.coins != n) {
        return -1;
    }
    if (bytes != ProgressFile::write(stateAt(n), "en")) {
        return -1;
    }
    return n;
}

[[noreturn]] void saveForever(const std::string& path, int firstStep) {
    // Ends by itself should the parent never come to kill it.
    ::alarm(20);
    std::string error;
    for (int n = firstStep;; ++n) {
        AtomicFile::write(path, ProgressFile::write(stateAt(n), "en"), error);
    }
}

TEST_F(AtomicFileTest, ASaverKilledAtAnyMomentLeavesTheOldOrTheNewState) {
    std::string error;
    ASSERT_TRUE(AtomicFile::write(path, ProgressFile::write(stateAt(0), "en"), error));
    std::mt19937 random(5);
    int previous = 0;
    int changes = 0;
    for (int kill = 0; kill < 200; ++kill) {
        const int firstStep = (kill + 1) * 100000;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            saveForever(path, firstStep);
        }
        ::usleep(static_cast<useconds_t>(random() % 4000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const int step = stepOnDisk(contents());
        ASSERT_GE(step, 0) << "torn file after kill " << kill;
        ASSERT_GE(step, previous) << "an older state came back after kill " << kill;
        changes += step != previous ? 1 : 0;
        previous = step;
    }
    // The kills must have met the saver at work, not only before its first write.
    EXPECT_GT(changes, 0);
}

}  // namespace
