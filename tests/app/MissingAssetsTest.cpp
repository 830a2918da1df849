// The real program, copied where no asset folder lies beside it: it must say so and stop,
// not open a window that shows nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(MissingAssets, TheProgramSaysSoInOneLineAndExitsWithFailure) {
    const fs::path root = fs::temp_directory_path() / ("lumarix_no_assets_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    const fs::path program = root / "bin" / "lumarix";
    fs::copy_file(LUMARIX_PROGRAM, program);
    const fs::path errors = root / "errors.txt";

    std::string command = "'";
    command.append(program.string()).append("' --frames 1 2>'").append(errors.string()).append("'");
    const int status = std::system(command.c_str());

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "lumarix: the game's assets are missing: " + (root / "assets").string() +
                              "/ is not a folder (build the lumarix target, which builds them, or install the "
                              "game again)\n");
    fs::remove_all(root);
}

}  // namespace
