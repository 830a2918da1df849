// Runs the real program on the showcase in a (virtual) display and checks what a player must
// see in its screenshot. Colours are compared with a tolerance, never against golden images.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "app/ShowcaseScene.h"
#include "engine/Image.h"

namespace lx {
namespace {

// Starts the built program as a child process through the shell, gathers what it prints and its
// exit status, and judges the run by those and by the files it leaves. One showcase run is shared
// by the screenshot tests, which sample its picture by design coordinates; the other tests start
// their own runs, steered by flags and small script files. A run that failed for want of a display
// skips its test instead of failing it, so that check has to come before the status is asserted.
struct RunResult {
    int status = -1;
    std::string output;
};

// wrapper: a command the program runs under, such as a time limit.
RunResult runProgram(const std::string& arguments, const std::string& wrapper = "") {
    // Mesa and SDL keep some allocations to the end of the process; leaks are the unit tests' job.
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 " + wrapper + "'" + std::string(LUMARIX_PROGRAM) + "' " + arguments + " 2>&1";
    // The wrapper stands directly before the quoted program, so it must end in a space, as
    // "timeout 120 " does. A pipe that cannot be opened leaves the status at -1, which no test
    // accepts.
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return result;
    }
    // A piece holds at most 511 characters, so a longer line arrives in several; appending them
    // restores it. Reading goes on to the end of the output before pclose waits for the child, so
    // a talkative program can neither fill the pipe and stall nor lose its reader.
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) {
        result.output += buffer.data();
    }
    const int status = pclose(pipe);
    // WEXITSTATUS means something only after a normal exit; any other end becomes -1 and can't
    // pass for an exit code.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Both halves are needed: a run that succeeds is checked whatever it printed, and one that fails
// for another reason still fails its test.
bool noDisplay(const RunResult& result) {
    return result.status != 0 && (result.output.find("SdlWindow:") != std::string::npos ||
                                  result.output.find("no window could be opened") != std::string::npos);
}

// The process id keeps test processes running side by side out of each other's files. Within one
// process a name gives the same path each time, so runs that pass "data/" share one data folder.
std::string tempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("lumarix-" + std::to_string(getpid()) + "-" + name)).string();
}

// The fixture window is 1280 x 960: 0.625 pixels per design point, the whole 2048 x 1536 visible.
class ShowcaseScreenshot : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, and asserts nothing itself: the outcome is
    // kept in the statics for SetUp to judge.
    static void SetUpTestSuite() {
        shotPath_ = tempPath("showcase.png");
        result_ = runProgram("--showcase --window 1280x960 --fixed-step --frames 12 --data-dir '" + tempPath("data/") +
                             "' --screenshot '" + shotPath_ + "'");
        // After a failed run there may be no picture to load. SetUp then stops the tests before
        // at() can read from an image that was never filled.
        if (result_.status == 0) {
            shot_.initWithFile(shotPath_);
        }
    }
    static void TearDownTestSuite() { std::filesystem::remove(shotPath_); }

    // A skip or a fatal failure here keeps the test body from running. The display check comes
    // first because such a run also has a non-zero status and would otherwise be reported as a
    // failure.
    void SetUp() override {
        if (noDisplay(result_)) {
            GTEST_SKIP() << "no display or OpenGL context here: " << result_.output;
        }
        ASSERT_EQ(result_.status, 0) << result_.output;
        // at() turns positions into byte offsets without a bounds check, so the picture must have
        // exactly the size that kScale assumes.
        ASSERT_EQ(shot_.getWidth(), 1280);
        ASSERT_EQ(shot_.getHeight(), 960);
    }

    // The screenshot's colour at a design point.
    static std::array<int, 3> at(float x, float y) {
        // Design y grows upwards while image rows count from the top, hence the subtraction. The
        // point (1024, 768) becomes pixel (640, 480). Points need x from 0 to below 2048 and y
        // above 0 up to 1536: y = 0 would give row 960, one past the last.
        const int px = static_cast<int>(x * kScale);
        const int py = static_cast<int>((1536.0f - y) * kScale);
        // Four bytes a pixel, row after row; the fourth is left out of the result.
        const uint8_t* p = &shot_.getData()[(static_cast<size_t>(py) * shot_.getWidth() + px) * 4];
        return {p[0], p[1], p[2]};
    }
    // The tolerance holds for each channel by itself, not for their sum. It returns a plain bool
    // so that a loop can count matches; colourIs is the form that explains a mismatch.
    static bool near(const std::array<int, 3>& colour, int r, int g, int b, int tolerance = 12) {
        return std::abs(colour[0] - r) <= tolerance && std::abs(colour[1] - g) <= tolerance &&
               std::abs(colour[2] - b) <= tolerance;
    }

    // 1280 / 2048 and 960 / 1536 are both 0.625, so one factor serves both axes. It has to change
    // together with the --window size and the sizes asserted in SetUp.
    static constexpr float kScale = 0.625f;
    // Static because the test framework builds a new fixture object for each test, while the run
    // and its picture must outlast them all.
    static inline std::string shotPath_;
    static inline RunResult result_;
    static inline Image shot_;
};

::testing::AssertionResult colourIs(const std::array<int, 3>& colour, int r, int g, int b) {
    // The same 12 levels as the default of near(). Returning an AssertionResult lets EXPECT_TRUE
    // print the measured and the expected colour.
    if (std::abs(colour[0] - r) <= 12 && std::abs(colour[1] - g) <= 12 && std::abs(colour[2] - b) <= 12) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "colour (" << colour[0] << ", " << colour[1] << ", " << colour[2]
                                         << "), expected (" << r << ", " << g << ", " << b << ")";
}

// Red, green and blue of the empty scene, expected wherever something must not have been drawn.
constexpr int kBackground[3] = {28, 36, 64};

TEST_F(ShowcaseScreenshot, TintedSpriteHasItsTint) {
    const uint8_t* tint = ShowcaseScene::kTint;
    EXPECT_TRUE(colourIs(at(ShowcaseScene::kTintedSpriteX, ShowcaseScene::kTintedSpriteY), tint[0], tint[1], tint[2]));
}

// One sample inside proves that the fill is drawn at all; without it, the samples that expect
// background would also pass on an empty scene.
TEST_F(ShowcaseScreenshot, DrainingFillShowsOnlyInsideItsTube) {
    const uint8_t* fill = ShowcaseScene::kFill;
    const float middle = ShowcaseScene::kTubeBottom + ShowcaseScene::kTubeHeight / 2;
    EXPECT_TRUE(colourIs(at(ShowcaseScene::kTubeX, middle), fill[0], fill[1], fill[2]));
    // The fill is three tubes wide; beside the tube only the stencil keeps it away.
    const float beside = ShowcaseScene::kTubeWidth / 2 + 20;
    // Half the tube's width plus 20 lies 20 design points, or 12.5 pixels, outside the tube's
    // edge. The fill reaches one and a half tube widths from the centre, so it would cover these
    // samples if nothing cut it off.
    EXPECT_TRUE(colourIs(at(ShowcaseScene::kTubeX - beside, middle), kBackground[0], kBackground[1], kBackground[2]));
    EXPECT_TRUE(colourIs(at(ShowcaseScene::kTubeX + beside, middle), kBackground[0], kBackground[1], kBackground[2]));
    // The tube's rounded bottom is the stencil's alpha, not its rectangle: its corners stay clear.
    const float corner = ShowcaseScene::kTubeBottom + 4;
    // Four points in from the left edge and four up from the bottom is 2.5 pixels each way: inside
    // the tube's rectangle but outside its rounded shape.
    EXPECT_TRUE(colourIs(at(ShowcaseScene::kTubeX - ShowcaseScene::kTubeWidth / 2 + 4, corner), kBackground[0],
                         kBackground[1], kBackground[2]));
}

// An offscreen picture drawn upside down would swap red and blue. Those two samples lie in the
// right half, clear of the yellow mark, and could not reveal a picture mirrored left to right; the
// mark's own sample does.
TEST_F(ShowcaseScreenshot, OffscreenPictureIsUpright) {
    const float x = ShowcaseScene::kOffscreenX;
    const float y = ShowcaseScene::kOffscreenY;
    const float quarter = ShowcaseScene::kOffscreenSize / 4;
    EXPECT_TRUE(colourIs(at(x + quarter, y + quarter), 220, 40, 40));  // red above
    EXPECT_TRUE(colourIs(at(x + quarter, y - quarter), 40, 80, 220));  // blue below
    // The yellow mark is in the top-left corner.
    EXPECT_TRUE(colourIs(at(x - ShowcaseScene::kOffscreenSize / 2 + 10 + quarter / 2,
                            y + ShowcaseScene::kOffscreenSize / 2 - 10 - quarter / 2),
                         250, 230, 40));
}

TEST_F(ShowcaseScreenshot, LabelsDrawTheirTextWithOutline) {
    // Around the first label: text-coloured and outline-coloured pixels both appear.
    int text = 0;
    int outline = 0;
    // Steps of 2 design points are 1.25 pixels, so no pixel is sampled twice. The area gives 300
    // by 30, or 9000, samples.
    for (float x = ShowcaseScene::kLabelX - 300; x < ShowcaseScene::kLabelX + 300; x += 2) {
        for (float y = 1350; y < 1410; y += 2) {
            const auto colour = at(x, y);
            // A match adds one. With 30 levels of tolerance the red ranges are 225 and up for the
            // text and 90 to 150 for the outline, so no sample counts for both.
            text += near(colour, 255, 226, 120, 30);
            outline += near(colour, 120, 40, 10, 30);
        }
    }
    // Both are lower bounds far below the 9000 samples: they ask for visible text and outline
    // without fixing the glyphs' exact shape.
    EXPECT_GT(text, 150);
    EXPECT_GT(outline, 50);
}

// Status 2 stands for rejected input, unlike the 1 expected from runs that fail later. There is no
// skip for a missing display, so on such a machine this passes only if the input is rejected
// before a window is needed.
TEST(LumarixProgram, BadFlagsAndScriptsFailWithAMessage) {
    const RunResult flag = runProgram("--frames zero");
    EXPECT_EQ(flag.status, 2);
    EXPECT_NE(flag.output.find("--frames wants a positive number, not 'zero'"), std::string::npos) << flag.output;

    const std::string script = tempPath("bad-script.txt");
    // The first line is valid and the second is not, so the ":2:" expected below shows that lines
    // are counted from 1. The temporary stream closes at the end of the statement, so the whole
    // script is on disk before the program starts.
    std::ofstream(script) << "at 0.5 tap 100 100\nat 1 key nosuchkey\n";
    const RunResult bad = runProgram("--script '" + script + "'");
    std::filesystem::remove(script);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find(script + ":2: unknown key 'nosuchkey'"), std::string::npos) << bad.output;

    // A folder is a path that exists but holds no script, so the program has to name the problem
    // instead of treating it as an empty script.
    const std::string folder = tempPath("script-folder");
    std::filesystem::create_directories(folder);
    const RunResult notAFile = runProgram("--script '" + folder + "'");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(notAFile.status, 2);
    EXPECT_NE(notAFile.output.find(folder + " is not a regular file"), std::string::npos) << notAFile.output;
}

TEST(LumarixProgram, AScreenshotThatCannotBeTakenFailsTheRun) {
    const std::string script = tempPath("background-script.txt");
    const std::string shot = tempPath("hidden.png");
    const std::string last = tempPath("last.png");
    // The first screenshot is asked for after the window has gone to the background; the one from
    // --screenshot is due at the end of the same run.
    std::ofstream(script) << "at 0.1 background\n"
                          << "wait 0.1 screenshot " << shot << "\n"
                          << "wait 0.1 quit\n";
    const RunResult run = runProgram("--showcase --window 640x480 --fixed-step --script '" + script +
                                     "' --screenshot '" + last + "' --data-dir '" + tempPath("data/") + "'");
    std::filesystem::remove(script);
    // This run is meant to fail, so its status alone can't tell a missing display from the
    // expected result; the message has to decide.
    if (noDisplay(run)) {
        GTEST_SKIP() << "no display or OpenGL context here: " << run.output;
    }
    EXPECT_EQ(run.status, 1) << run.output;
    for (const std::string& missed : {shot, last}) {
        EXPECT_NE(run.output.find("AppRunner: the screenshot " + missed + " was not taken"), std::string::npos)
            << run.output;
        // Not even an empty or partial picture may be left behind.
        EXPECT_FALSE(std::filesystem::exists(missed));
    }
}

TEST(LumarixProgram, TheFrameLogHasALineForEveryFrameAndOneThatCannotBeWrittenFailsTheRun) {
    const std::string frames = tempPath("frames.txt");
    const RunResult run = runProgram("--showcase --window 640x480 --fixed-step --frames 12 --frame-log '" + frames +
                                     "' --data-dir '" + tempPath("data/") + "'");
    if (noDisplay(run)) {
        GTEST_SKIP() << "no display or OpenGL context here: " << run.output;
    }
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream log(frames);
    std::vector<double> began;
    double start = 0.0;
    double work = -1.0;
    int drawn = -1;
    // The loop ends at the end of the log or at the first thing that is not a number, so a
    // malformed line shows up as a count below 12. The starting values never reach the checks,
    // since the body runs only after all three numbers were read.
    while (log >> start >> work >> drawn) {
        // Start times must rise strictly; the first frame has none before it to compare with.
        EXPECT_TRUE(began.empty() || start > began.back()) << "frame " << began.size();
        EXPECT_GE(work, 0.0);
        EXPECT_TRUE(drawn == 0 || drawn == 1);
        began.push_back(start);
    }
    std::filesystem::remove(frames);
    EXPECT_EQ(began.size(), 12u);

    // The parent folder is never created, so the log can't be opened. The display was already
    // proved by the run above, so this one needs no skip.
    const std::string nowhere = tempPath("no-such-folder") + "/frames.txt";
    const RunResult failed = runProgram("--showcase --window 640x480 --fixed-step --frames 3 --frame-log '" + nowhere +
                                        "' --data-dir '" + tempPath("data/") + "'");
    EXPECT_EQ(failed.status, 1) << failed.output;
    EXPECT_NE(failed.output.find("AppRunner: cannot write the frame log " + nowhere), std::string::npos)
        << failed.output;
}

// The window loses its focus early (the game stops drawing): the run still ends after its
// frames. Pipes with no reader as the targets of the screenshot and the dumps fail the run with
// a line each instead of holding it. A run that hangs is cut by `timeout`, and fails.
TEST(LumarixProgram, ARunEndsAfterItsFramesUnfocusedAndPipeTargetsFailAtOnce) {
    const std::string script = tempPath("unfocused-script.txt");
    std::ofstream(script) << "at 0.1 background\n";
    // If the limit is reached, timeout ends the program and exits with 124 itself, so a hang fails
    // the check for 0 here and the check for 1 below.
    const RunResult unfocused = runProgram("--showcase --window 640x480 --fixed-step --frames 60 --script '" + script +
                                               "' --data-dir '" + tempPath("data/") + "'",
                                           "timeout 120 ");
    if (noDisplay(unfocused)) {
        GTEST_SKIP() << "no display or OpenGL context here: " << unfocused.output;
    }
    EXPECT_EQ(unfocused.status, 0) << unfocused.output;

    const std::string pipe = tempPath("no-reader.pipe");
    // Opening a named pipe for writing normally blocks until someone opens it for reading, and
    // nobody does here. The rest of the test depends on this pipe, hence the fatal assert.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // Opening the stream again empties the old script. The pipe is now the target of the scripted
    // dump, the final scene dump and the screenshot.
    std::ofstream(script) << "at 0.1 dump " << pipe << "\n";
    const RunResult piped =
        runProgram("--showcase --window 640x480 --fixed-step --frames 20 --script '" + script + "' --dump-scene '" +
                       pipe + "' --screenshot '" + pipe + "' --data-dir '" + tempPath("data/") + "'",
                   "timeout 120 ");
    EXPECT_EQ(piped.status, 1) << piped.output;
    EXPECT_NE(piped.output.find("AppRunner: cannot write the screenshot " + pipe), std::string::npos) << piped.output;
    EXPECT_NE(piped.output.find("SceneDump: cannot write " + pipe), std::string::npos) << piped.output;
    // The program must leave the pipe as it is, not replace it with an ordinary file of the same
    // name.
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    std::filesystem::remove(pipe);
    std::filesystem::remove(script);
}

TEST(LumarixProgram, ScriptTapsTheButtonAndTakesScreenshots) {
    const std::string script = tempPath("tap-script.txt");
    const std::string before = tempPath("before.png");
    const std::string after = tempPath("after.png");
    // The first picture is taken before the tap and the second 0.1 after it, within one run. No
    // --frames is given, so the script's quit ends the run.
    std::ofstream(script) << "at 0.1 screenshot " << before << "\n"
                          << "tap " << ShowcaseScene::kButtonX << " " << ShowcaseScene::kButtonY << "\n"
                          << "wait 0.1 screenshot " << after << "\n"
                          << "wait 0.05 quit\n";
    const RunResult run = runProgram("--showcase --window 1280x960 --fixed-step --script '" + script +
                                     "' --data-dir '" + tempPath("data/") + "'");
    std::filesystem::remove(script);
    if (noDisplay(run)) {
        GTEST_SKIP() << "no display or OpenGL context here: " << run.output;
    }
    ASSERT_EQ(run.status, 0) << run.output;
    Image first;
    Image second;
    // The pictures must load before the loop below indexes them. Once loaded, their files are no
    // longer needed.
    ASSERT_TRUE(first.initWithFile(before));
    ASSERT_TRUE(second.initWithFile(after));
    std::filesystem::remove(before);
    std::filesystem::remove(after);
    // The tap renamed the title: the pixels of its line changed.
    const size_t rowBytes = static_cast<size_t>(first.getWidth()) * 4;
    // Design heights 1420 and 1340 become rows 72 and 122 (72.5 and 122.5 cut down), a band of 50
    // rows. The 0.625 fits only the 1280 x 960 window asked for above.
    const int top = static_cast<int>((1536 - 1420) * 0.625f);
    const int bottom = static_cast<int>((1536 - 1340) * 0.625f);
    int changed = 0;
    for (int y = top; y < bottom; ++y) {
        // From column 900 to the end of the row: 380 pixels, or 1520 bytes.
        for (size_t i = static_cast<size_t>(y) * rowBytes + size_t{900} * 4;
             i < (static_cast<size_t>(y) + 1) * rowBytes; ++i) {
            // Counts bytes that differ at all, without tolerance, so one changed pixel can add up
            // to four.
            changed += first.getData()[i] != second.getData()[i];
        }
    }
    EXPECT_GT(changed, 200);
}

}  // namespace
}  // namespace lx
