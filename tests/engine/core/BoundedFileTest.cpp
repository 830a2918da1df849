#include "engine/BoundedFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class BoundedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("lumarix-bounded-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string fifo(const std::string& name) const {
        EXPECT_EQ(::mkfifo(path(name).c_str(), 0644), 0);
        return path(name);
    }
    // What no read may wait on or take whole: a sparse gigabyte, a folder, a link to an endless
    // device, beside a regular file of twelve bytes.
    void makeHostileFiles() const {
        std::ofstream(path("small")) << "twelve bytes";
        { std::ofstream sparse(path("sparse")); }
        fs::resize_file(path("sparse"), 1ull << 30);
        fs::create_directory(path("folder"));
        fs::create_symlink("/dev/zero", path("zeros"));
    }

    fs::path dir_;
};

}  // namespace

// Nothing here may wait: a pipe with no writer, a device that never ends, a folder, a sparse
// file far over the cap.
TEST_F(BoundedFileTest, ReadsARegularFileWithinItsCapAndRefusesTheRestAtOnce) {
    makeHostileFiles();
    struct Case {
        std::string path;
        lx::BoundedFile::ReadResult result;
        const char* says;
    };
    const Case cases[] = {
        {path("small"), lx::BoundedFile::ReadResult::Read, ""},
        {path("missing"), lx::BoundedFile::ReadResult::Missing, ""},
        {path("sparse"), lx::BoundedFile::ReadResult::Refused, "more than the 1024"},
        {path("folder"), lx::BoundedFile::ReadResult::Refused, "not a regular file"},
        {path("zeros"), lx::BoundedFile::ReadResult::Refused, "not a regular file"},
        {fifo("pipe"), lx::BoundedFile::ReadResult::Refused, "not a regular file"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_EQ(lx::BoundedFile::read(c.path, 1024, bytes, error), c.result) << c.path;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
        EXPECT_EQ(bytes.size(), c.result == lx::BoundedFile::ReadResult::Read ? 12u : 0u) << c.path;
    }
}

// A header is read from a regular file of any size, opened as a whole read opens it: a sparse
// gigabyte gives its first bytes at once, a short file what it has, anything else nothing.
TEST_F(BoundedFileTest, ReadsTheHeadOfARegularFileOfAnySizeAndRefusesTheRest) {
    makeHostileFiles();
    std::ofstream(path("short")) << "tiny";
    struct Case {
        std::string path;
        lx::BoundedFile::ReadResult result;
        std::string head;
    };
    const Case cases[] = {
        {path("short"), lx::BoundedFile::ReadResult::Read, "tiny"},
        {path("small"), lx::BoundedFile::ReadResult::Read, "twelve"},
        {path("sparse"), lx::BoundedFile::ReadResult::Read, std::string(6, '\0')},
        {path("missing"), lx::BoundedFile::ReadResult::Missing, ""},
        {path("folder"), lx::BoundedFile::ReadResult::Refused, ""},
        {path("zeros"), lx::BoundedFile::ReadResult::Refused, ""},
        {fifo("pipe"), lx::BoundedFile::ReadResult::Refused, ""},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_EQ(lx::BoundedFile::readHead(c.path, 6, bytes, error), c.result) << c.path;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.head) << c.path;
        EXPECT_EQ(error.empty(), c.result != lx::BoundedFile::ReadResult::Refused) << c.path << ": " << error;
    }
}

// A target that is not a regular file fails with a reason and stays what it was; a pipe
// without a reader does not hold the writer up, one with a reader gets nothing.
TEST_F(BoundedFileTest, WritesOnlyIntoARegularFileAndLeavesAnythingElseAsItIs) {
    std::ofstream(path("old")) << "a longer old content";
    fs::create_directory(path("folder"));
    const std::string lonelyPipe = fifo("lonely");
    const std::string readPipe = fifo("read");
    const int reader = ::open(readPipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string error;
    EXPECT_TRUE(lx::BoundedFile::write(path("old"), "new", 3, error)) << error;
    EXPECT_EQ(fs::file_size(path("old")), 3u) << "the old content is replaced whole";
    EXPECT_TRUE(lx::BoundedFile::write(path("made"), "x", 1, error)) << error;
    EXPECT_TRUE(fs::is_regular_file(path("made")));
    for (const std::string& target : {path("folder"), lonelyPipe, readPipe, std::string("/dev/null")}) {
        error.clear();
        EXPECT_FALSE(lx::BoundedFile::write(target, "x", 1, error)) << target;
        EXPECT_FALSE(error.empty()) << target;
    }
    char got = 0;
    EXPECT_LE(::read(reader, &got, 1), 0) << "nothing reached the pipe's reader";
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(lonelyPipe));
    EXPECT_TRUE(fs::is_directory(path("folder")));
    EXPECT_FALSE(lx::BoundedFile::write(path("no/such/folder"), "x", 1, error));
}
