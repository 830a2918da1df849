/*
 * Exercises AtomicFile::write and AtomicFile::read on a real file system. The fixture gives each
 * test a folder of its own and a settings path inside it; the tests write through that path, then
 * read the bytes back with plain streams and list the folder to catch leftovers. Covered are
 * failed renames, foreign temporaries, two processes saving at once, symbolic links, and what read
 * refuses. Several tests need POSIX calls such as fork and mkfifo.
 */
#include "progress/AtomicFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    // The process id and test name keep tests that run in parallel out of each other's folders.
    // The remove_all clears what an earlier run with the same id may have left, so the listings
    // start empty.
    void SetUp() override {
        folder = fs::path(::testing::TempDir()) / ("lumarix_atomic_" + std::to_string(::getpid()) + "_" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "com.orvel.lumarix.settings").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // A file that cannot be opened gives an empty vector instead of an error, so a missing file
    // shows up as a failed comparison in the caller.
    static std::vector<uint8_t> contents(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<uint8_t> contents() const { return contents(path); }

    std::vector<std::string> namesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // directory_iterator promises no order, so the names are sorted to be comparable with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
    std::string path;
};

TEST_F(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    std::string error;
    ASSERT_TRUE(AtomicFile::write(path, std::vector<uint8_t>(300, 7), error)) << error;
    // The second write is shorter on purpose: writing 3 bytes in place over 300 without truncating
    // would leave 297 old sevens behind.
    ASSERT_TRUE(AtomicFile::write(path, {1, 2, 3}, error)) << error;
    EXPECT_EQ(contents(), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(namesInFolder(), std::vector<std::string>{"com.orvel.lumarix.settings"});
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(AtomicFileTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    std::string error;
    // A folder standing at the name cannot be renamed over; it stays, and no temporary is left.
    fs::create_directory(path);
    // This folder stands beside the one at path, which itself stays empty. Renaming a file over a
    // directory fails even when that directory is empty.
    fs::create_directory(folder / "inside");
    EXPECT_FALSE(AtomicFile::write(path, {1, 2}, error));
    EXPECT_NE(error.find("cannot rename over"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(namesInFolder(), (std::vector<std::string>{"com.orvel.lumarix.settings", "inside"}));

    // Here the parent folder does not exist, so the failure comes before any rename, and the
    // message has to name the temporary instead.
    EXPECT_FALSE(AtomicFile::write((folder / "missing" / "file").string(), {1}, error));
    EXPECT_NE(error.find(".tmp"), std::string::npos) << error;
}

TEST_F(AtomicFileTest, EverySaveHasATemporaryOfItsOwn) {
    // What another program's save may have half written under the name every save once shared.
    const std::string others = path + ".tmp";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before write runs.
    std::ofstream(others) << "another program's save";
    std::string error;
    ASSERT_TRUE(AtomicFile::write(path, {4, 5}, error)) << error;
    EXPECT_EQ(contents(), (std::vector<uint8_t>{4, 5}));
    const auto kept = contents(others);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "another program's save");
}

TEST_F(AtomicFileTest, TwoProgramsSavingAtOnceNeverLeaveAReaderATornFile) {
    // The two contents differ in letter and length, so a mixture equals neither: 300 b's followed
    // by the last 400 a's has the length of one and the start of the other.
    const std::vector<uint8_t> mine(700, 'a');
    const std::vector<uint8_t> theirs(300, 'b');
    std::string error;
    // The file must exist before the savers start; a read of a missing file would come back empty
    // and count as torn.
    ASSERT_TRUE(AtomicFile::write(path, mine, error));
    pid_t savers[2];
    for (int k = 0; k < 2; ++k) {
        savers[k] = ::fork();
        ASSERT_GE(savers[k], 0);
        // The child ends through _exit, so it never returns into the test framework or runs
        // TearDown on the folder its parent still uses. The alarm ends a child that hangs, which
        // would otherwise keep the parent's loop running forever.
        if (savers[k] == 0) {
            ::alarm(30);
            std::string childError;
            for (int n = 0; n < 300; ++n) {
                AtomicFile::write(path, k == 0 ? mine : theirs, childError);
            }
            ::_exit(0);
        }
    }
    int torn = 0;
    int reads = 0;
    for (int alive = 2; alive > 0;) {
        const auto seen = contents();
        torn += seen != mine && seen != theirs ? 1 : 0;
        ++reads;
        // WNOHANG lets the parent go on reading while the savers work. A reaped saver is set to 0
        // and skipped from then on, because waitpid with 0 would mean a whole process group.
        for (pid_t& saver : savers) {
            if (saver > 0 && ::waitpid(saver, nullptr, WNOHANG) == saver) {
                saver = 0;
                --alive;
            }
        }
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(namesInFolder(), std::vector<std::string>{"com.orvel.lumarix.settings"});
}

TEST_F(AtomicFileTest, ALinkToARegularFileIsKeptAndItsTargetReplaced) {
    fs::create_directory(folder / "real");
    // The relative target is resolved from the folder that holds the link, not from the working
    // directory. In the dangling case the write has to create the target while keeping the link.
    const struct {
        const char* name;
        fs::path pointsTo;  // as written in the link
        fs::path replaced;  // the file that must hold the new bytes
        bool targetExists;
    } cases[] = {
        {"relative", "real/a.settings", folder / "real" / "a.settings", true},
        {"absolute", folder / "real" / "b.settings", folder / "real" / "b.settings", true},
        {"dangling", "real/c.settings", folder / "real" / "c.settings", false},
    };
    for (const auto& c : cases) {
        if (c.targetExists) {
            std::ofstream(c.replaced) << "old";
        }
        const fs::path link = folder / c.name;
        fs::create_symlink(c.pointsTo, link);
        std::string error;
        ASSERT_TRUE(AtomicFile::write(link.string(), {'n', 'e', 'w'}, error)) << c.name << ": " << error;
        EXPECT_TRUE(fs::is_symlink(link)) << c.name;
        EXPECT_EQ(fs::read_symlink(link), c.pointsTo) << c.name;
        EXPECT_EQ(contents(c.replaced), (std::vector<uint8_t>{'n', 'e', 'w'})) << c.name;
    }
    std::vector<std::string> real;
    for (const auto& entry : fs::directory_iterator(folder / "real")) {
        real.push_back(entry.path().filename().string());
    }
    std::sort(real.begin(), real.end());
    EXPECT_EQ(real, (std::vector<std::string>{"a.settings", "b.settings", "c.settings"})) << "no temporary left";
}

TEST_F(AtomicFileTest, ALinkToSomethingElseThanAFileIsReplacedNotFollowed) {
    const fs::path pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directory(folder / "sub");
    for (const fs::path& target : {pipe, folder / "sub", fs::path(path)}) {
        // Clears the regular file that the round before put in place of its link; in the first
        // round there is nothing to remove, which is no error.
        fs::remove(path);
        fs::create_symlink(target, path);  // the last one is a link to itself
        std::string error;
        ASSERT_TRUE(AtomicFile::write(path, {9}, error)) << target << ": " << error;
        // symlink_status does not follow links, so a link still standing here would be seen as a
        // link and fail the check.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << target;
        EXPECT_EQ(contents(), std::vector<uint8_t>{9});
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_directory(folder / "sub"));
}

TEST_F(AtomicFileTest, ReadsOnlyARegularFileWithinTheLimitAndNeverWaits) {
    const fs::path pipe = folder / "pipe";
    // Nobody opens the writing end, so a plain blocking open for reading would hang the test here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path sparse = folder / "sparse";
    std::ofstream(sparse).close();
    // The size becomes 4294967296 bytes without writing any data, so the refusal has to come from
    // the size and not from a full read.
    fs::resize_file(sparse, 1ull << 32);
    const fs::path atLimit = folder / "at-limit";
    std::ofstream(atLimit) << std::string(1000, 'x');
    const fs::path aboveLimit = folder / "above-limit";
    std::ofstream(aboveLimit) << std::string(1001, 'x');
    const fs::path toZero = folder / "to-zero";
    fs::create_symlink("/dev/zero", toZero);
    using Result = AtomicFile::ReadResult;
    const struct {
        fs::path file;
        Result expected;
        std::size_t size;
    } cases[] = {
        {atLimit, Result::Read, 1000},         {aboveLimit, Result::Refused, 0},
        {sparse, Result::Refused, 0},          {pipe, Result::Refused, 0},
        {toZero, Result::Refused, 0},          {folder, Result::Refused, 0},
        {folder / "none", Result::Missing, 0},
    };
    for (const auto& c : cases) {
        // Starts with one byte so that the size check also proves that a refused or missing file
        // empties the vector.
        std::vector<uint8_t> bytes{1};
        std::string error;
        EXPECT_EQ(AtomicFile::read(c.file.string(), 1000, bytes, error), c.expected) << c.file;
        EXPECT_EQ(bytes.size(), c.size) << c.file;
        // A missing file is an ordinary result and leaves the error empty; a refusal has to give a
        // reason.
        EXPECT_EQ(error.empty(), c.expected != Result::Refused) << c.file << ": " << error;
    }
}

}  // namespace
