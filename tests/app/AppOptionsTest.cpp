/*
 * Checks the command-line parser through the options it returns and the error text it fills in:
 * flags with and without values, defaults, the two forms of a level, and refusals. A refused list
 * gives a result that tests false, so the tests assert on the result before they read options
 * through it.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

namespace lx {
namespace {

// Flags with values and bare flags are mixed in one list, so a flag that took one argument too
// many or too few would upset those after it.
TEST(AppOptions, ReadsEveryFlag) {
    std::string error;
    const auto options = AppOptions::parse(
        {"--window", "800x600", "--fullscreen", "--data-dir", "/tmp/d", "--frames", "12", "--screenshot", "a.png",
         "--script", "s.txt", "--fixed-step", "--dump-scene", "scene.jsonl", "--frame-log", "frames.txt"},
        error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->windowWidth, 800);
    EXPECT_EQ(options->windowHeight, 600);
    EXPECT_TRUE(options->fullscreen);
    EXPECT_EQ(options->dataDir, "/tmp/d");
    EXPECT_EQ(options->frames, 12);
    EXPECT_EQ(options->screenshot, "a.png");
    EXPECT_EQ(options->script, "s.txt");
    EXPECT_TRUE(options->fixedStep);
    EXPECT_EQ(options->dumpScene, "scene.jsonl");
    EXPECT_EQ(options->frameLog, "frames.txt");

    // An empty list is valid. Frames is then -1, which cannot be confused with a given value
    // because --frames accepts positive numbers only.
    const auto defaults = AppOptions::parse({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->frames, -1);
    EXPECT_FALSE(defaults->fullscreen);
}

TEST(AppOptions, HelpAndVersionAreFlagsOfTheirOwn) {
    std::string error;
    const auto help = AppOptions::parse({"--help"}, error);
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->help);
    EXPECT_FALSE(help->version);
    const auto version = AppOptions::parse({"--version"}, error);
    ASSERT_TRUE(version);
    EXPECT_TRUE(version->version);
    // The compiler joins the adjacent literals, so LUMARIX_EXPECTED_VERSION must expand to a
    // quoted string.
    EXPECT_STREQ(AppOptions::versionText(), "lumarix " LUMARIX_EXPECTED_VERSION "\n");
}

TEST(AppOptions, LevelIsAnIndexPairOrALayoutFile) {
    struct Case {
        const char* level;
        bool file;
    };
    // The last path contains a colon and still counts as a file, so a colon alone does not make an
    // index pair.
    for (const Case& c :
         {Case{"0:0", false}, Case{"2:17", false}, Case{"my_level.umm", true}, Case{"/tmp/a:b.umm", true}}) {
        std::string error;
        const auto options = AppOptions::parse({"--level", c.level}, error);
        ASSERT_TRUE(options) << c.level << ": " << error;
        EXPECT_EQ(options->level, c.level);
        EXPECT_EQ(AppOptions::isLevelFile(options->level), c.file) << c.level;
    }
}

TEST(AppOptions, RefusesBadFlagsWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Messages are compared whole, so a change of wording fails here. The value 800x6o0 has a
    // letter o among its digits and must not be read as a height of 6; an empty value is refused
    // like an absent one; and .umm is an extension with no name before it.
    for (const Case& c : {
             Case{{"--windows", "1x1"}, "unknown flag '--windows'"},
             Case{{"--window", "800"}, "--window wants WIDTHxHEIGHT in pixels (64 to 16384), not '800'"},
             Case{{"--window", "800x6o0"}, "--window wants WIDTHxHEIGHT in pixels (64 to 16384), not '800x6o0'"},
             Case{{"--frames", "0"}, "--frames wants a positive number, not '0'"},
             Case{{"--frames"}, "--frames needs a value"},
             Case{{"--screenshot", ""}, "--screenshot needs a value"},
             Case{{"--dump-scene"}, "--dump-scene needs a value"},
             Case{{"--frame-log"}, "--frame-log needs a value"},
             Case{{"--level", "3"}, "--level wants COMPLEXITY:INDEX (such as 0:3) or a FILE.umm, not '3'"},
             Case{{"--level", "1:-2"}, "--level wants COMPLEXITY:INDEX (such as 0:3) or a FILE.umm, not '1:-2'"},
             Case{{"--level", "a:b"}, "--level wants COMPLEXITY:INDEX (such as 0:3) or a FILE.umm, not 'a:b'"},
             Case{{"--level", "board.txt"},
                  "--level wants COMPLEXITY:INDEX (such as 0:3) or a FILE.umm, not 'board.txt'"},
             Case{{"--level", ".umm"}, "--level wants COMPLEXITY:INDEX (such as 0:3) or a FILE.umm, not '.umm'"},
         }) {
        // A fresh string for each case, so a message left by the previous one cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(AppOptions::parse(c.args, error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace lx
