/*
 * Checks how the assets folder is found from the program's path, and how an incomplete one is
 * reported. The fixture makes a scratch prefix with a bin folder, and each test adds just the
 * folders its case needs before asking AssetRoot. The last test leaves the fixture out and looks
 * up the running test program itself.
 */
#include "app/AssetRoot.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lx {
namespace {

namespace fs = std::filesystem;

// A scratch prefix laid out like an installation and like a build tree at once.
class AssetRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folders.
        root_ = fs::temp_directory_path() / ("lumarix_asset_root_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "bin");
    }
    void TearDown() override { fs::remove_all(root_); }
    std::string program() const { return (root_ / "bin" / "lumarix").string(); }
    fs::path root_;
};

TEST_F(AssetRootTest, InstalledFolderWinsOverTheBuildTreesOne) {
    fs::create_directories(root_ / "share" / "lumarix");
    fs::create_directories(root_ / "assets");
    // The relative folder is resolved from the program's own folder: bin/../share/lumarix comes
    // back as share/lumarix, with a closing slash that callers can append names to.
    EXPECT_EQ(AssetRoot::forProgram(program(), "../share/lumarix"), (root_ / "share" / "lumarix").string() + "/");
}

TEST_F(AssetRootTest, BuildTreeWithoutAnInstalledFolderUsesAssets) {
    fs::create_directories(root_ / "assets");
    EXPECT_EQ(AssetRoot::forProgram(program(), "../share/lumarix"), (root_ / "assets").string() + "/");
    // With no installed folder configured, the lookup goes straight to the build tree's assets.
    EXPECT_EQ(AssetRoot::forProgram(program(), ""), (root_ / "assets").string() + "/");
}

TEST_F(AssetRootTest, NamesTheFirstMissingFolderOrNone) {
    const std::string root = (root_ / "assets").string() + "/";
    const std::vector<std::string> folders{"HD", "sounds", "levels"};
    // The root itself is tested first and returned as it was given, slash included; a missing
    // subfolder is named without one.
    EXPECT_EQ(AssetRoot::firstMissingFolder(root, folders), root);
    fs::create_directories(root_ / "assets" / "HD");
    fs::create_directories(root_ / "assets" / "levels");
    // HD and levels exist now, so the answer must be the middle entry, sounds.
    EXPECT_EQ(AssetRoot::firstMissingFolder(root, folders), (root_ / "assets" / "sounds").string());
    // A file where a folder belongs is as good as missing.
    std::ofstream(root_ / "assets" / "sounds") << "not a folder";
    EXPECT_EQ(AssetRoot::firstMissingFolder(root, folders), (root_ / "assets" / "sounds").string());
    fs::remove(root_ / "assets" / "sounds");
    fs::create_directories(root_ / "assets" / "sounds");
    EXPECT_EQ(AssetRoot::firstMissingFolder(root, folders), "");
}

TEST(AssetRoot, RunningProgramIsThisTestProgram) {
    const fs::path self = AssetRoot::runningProgram("ignored");
    EXPECT_TRUE(self.is_absolute());
    EXPECT_TRUE(fs::exists(self));
}

}  // namespace
}  // namespace lx
