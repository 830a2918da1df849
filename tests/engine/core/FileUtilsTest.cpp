#include "engine/FileUtils.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A game file names an own layout by its path under the data folder: a relative --data-dir must
// not make that path depend on the folder the program was started from.
TEST(FileUtilsWritablePath, ARelativeFolderIsKeptAbsolute) {
    lx::FileUtils* files = lx::FileUtils::getInstance();
    const std::string before = files->getWritablePath();
    const fs::path started = fs::current_path();

    files->setWritablePath("saves/./data");
    const std::string kept = files->getWritablePath();
    EXPECT_EQ(kept, (started / "saves/data/").string());

    fs::current_path(fs::temp_directory_path());
    EXPECT_EQ(files->getWritablePath(), kept);
    fs::current_path(started);

    files->setWritablePath(before);
}

}  // namespace
