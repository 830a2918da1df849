#include "progress/AtomicFile.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>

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

}  // namespace
