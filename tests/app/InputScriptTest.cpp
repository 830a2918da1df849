/*
 * Checks that script text becomes a list of timed events, that a bad line is refused with its
 * number, and that loading refuses a missing path or anything but a regular file of limited size.
 * The parsing tests work on text in memory, while the loading tests go through the file system;
 * the last one builds a folder of awkward files and removes it at the end.
 */
#include "app/InputScript.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace lx {
namespace {

using Kind = ScriptEvent::Kind;

// The script keeps a running clock: "at" sets it, "wait" adds to it, and other commands take its
// current value. The tap is at 1.5, the wait of 0.25 puts pressw at 1.75, and the wait of 1 on the
// release's own line puts that at 2.75.
TEST(InputScript, ReadsTimedEventsInOrder) {
    std::string error;
    const auto events = InputScript::parse(
        "# a demo\n"
        "at 1.5 tap 1024 768\n"
        "wait 0.25\n"
        "pressw 10 20   # window pixels\n"
        "move 30.5 40\n"
        "wait 1 release 30 40\n"
        "wheel -2\n"
        "hoverw 5 6\n"
        "key back\n"
        "at 4 screenshot shots/a.png\n"
        "dump shots/a.jsonl\n"
        "background\n"
        "foreground\n"
        "resize 1100 700\n"
        "quit\n",
        error);
    ASSERT_TRUE(events) << error;
    // Fifteen lines give 13 events: the comment and the wait standing alone produce none.
    ASSERT_EQ(events->size(), 13u);
    const ScriptEvent& tap = (*events)[0];
    EXPECT_EQ(tap.kind, Kind::Tap);
    EXPECT_DOUBLE_EQ(tap.time, 1.5);
    EXPECT_FALSE(tap.windowPixels);
    EXPECT_FLOAT_EQ(tap.x, 1024);
    // Lines are counted from 1 and the comment line is included.
    EXPECT_EQ(tap.line, 2);
    EXPECT_TRUE((*events)[1].windowPixels);
    EXPECT_DOUBLE_EQ((*events)[1].time, 1.75);
    EXPECT_FLOAT_EQ((*events)[2].x, 30.5f);
    EXPECT_DOUBLE_EQ((*events)[3].time, 2.75);
    EXPECT_EQ((*events)[4].kind, Kind::Wheel);
    // The wheel's single number is stored in y.
    EXPECT_FLOAT_EQ((*events)[4].y, -2);
    EXPECT_EQ((*events)[5].kind, Kind::Hover);
    EXPECT_TRUE((*events)[5].windowPixels);
    EXPECT_FLOAT_EQ((*events)[5].y, 6);
    EXPECT_EQ((*events)[6].text, "back");
    EXPECT_EQ((*events)[7].text, "shots/a.png");
    EXPECT_DOUBLE_EQ((*events)[7].time, 4.0);
    EXPECT_EQ((*events)[8].kind, Kind::Dump);
    EXPECT_EQ((*events)[8].text, "shots/a.jsonl");
    // The dump has no time of its own and keeps the 4 seconds set for the screenshot.
    EXPECT_DOUBLE_EQ((*events)[8].time, 4.0);
    EXPECT_EQ((*events)[11].kind, Kind::Resize);
    EXPECT_FLOAT_EQ((*events)[11].x, 1100);
    EXPECT_FLOAT_EQ((*events)[11].y, 700);
    EXPECT_EQ((*events)[12].kind, Kind::Quit);
}

TEST(InputScript, NamesTheBadLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The first case puts the bad command after a good line, to show that the number is that of
    // the bad line. In the last, both lines are well formed and only their order in time is wrong.
    for (const Case& c : {
             Case{"tap 1 2\nhop 3 4\n", "2: unknown command 'hop'"},
             Case{"tap 1\n", "1: 'tap' wants 2 number(s)"},
             Case{"tap 1 x\n", "1: 'tap' wants 2 number(s)"},
             Case{"key\n", "1: 'key' wants a name"},
             Case{"quit now\n", "1: unexpected 'now' after 'quit'"},
             Case{"wait -1\n", "1: 'wait' wants a number of seconds >= 0"},
             Case{"at 2 tap 1 1\nat 1 tap 1 1\n", "2: time 1.000000 s is before the previous event"},
         }) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(InputScript, MissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(InputScript::load("/no/such/script.txt", error));
    EXPECT_EQ(error, "/no/such/script.txt: cannot be read");
}

// Nothing at the name may hold the start or fill the memory: a folder, a pipe with no writer,
// an endless device and a sparse file far beyond any script are refused at once.
TEST(InputScript, OnlyARegularFileOfBoundedSizeIsAScript) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::string folder = ::testing::TempDir() + "lumarix_script_" + std::to_string(::getpid());
    fs::create_directories(folder);
    // Opening a pipe for reading normally blocks until a writer appears, so a loader that opened
    // it that way would hang here.
    const std::string pipe = folder + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string zeros = folder + "/zeros";
    // The device is reached through a link, and the message must name the link's path, not the
    // device.
    fs::create_symlink("/dev/zero", zeros);
    const std::string sparse = folder + "/sparse";
    { std::ofstream made(sparse); }
    // 1 << 30 is the 1073741824 bytes the message quotes. Growing the empty file sets its length
    // without writing that much data.
    fs::resize_file(sparse, 1ull << 30);
    const struct {
        std::string path;
        std::string says;
    } cases[] = {
        {folder, folder + " is not a regular file"},
        {pipe, pipe + " is not a regular file"},
        {zeros, zeros + " is not a regular file"},
        {sparse, sparse + " holds 1073741824 bytes, more than the 16777216"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::load(c.path, error)) << c.path;
        // Searching backwards from position 0 can match only at the start, so this checks the
        // beginning of the message and lets more text follow.
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace lx
