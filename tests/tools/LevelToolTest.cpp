/*
 * Runs the level tool's commands inside the test process and checks their exit status, their two
 * output streams and the files they leave. Each test works in a temporary folder of its own, and
 * many start by building the turtle source into a .umm file that the next command reads. Runs
 * share nothing but those files, since every call gets a new tool object. Beside the normal
 * results, the tests pin down how refused layouts, bad arguments and special files are reported.
 */
#include "LevelTool.h"

#include "board/MLayout.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The path is joined by the compiler from two adjacent literals, so the macro must be a string
// literal and must end with a slash.
const std::string kTurtleSource = LUMARIX_TEST_SOURCE_DIR "tests/board/fixtures/turtle.txt";

// What one run left behind. Status 0 is success; the tests expect 1 for an input or target that
// fails and 2 for an import with no arguments.
struct ToolRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Passes string streams in place of the standard ones, so a test can tell a report on out from a
// complaint on err.
ToolRun tool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    run.status = LevelTool(out, err).run(args);
    run.out = out.str();
    run.err = err.str();
    return run;
}

class LevelToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart, and the test name
        // does so for tests within one process.
        dir_ = fs::temp_directory_path() / ("lumarix-level-test-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // The stream is a temporary, so it is flushed and closed at the end of its statement, before
    // the path is returned to a caller that will read the file. Binary mode keeps the bytes as
    // given. Writing the same name again replaces the old content.
    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }

    // Builds the fixture and returns the path of the result. A fatal ASSERT cannot be used in a
    // function that returns a value, so a failed build is recorded and the caller carries on.
    std::string turtle() const {
        ToolRun built = tool({"build", kTurtleSource, "-o", path("turtle.umm")});
        EXPECT_EQ(built.status, 0) << built.err;
        return path("turtle.umm");
    }

    fs::path dir_;
};

}  // namespace

TEST_F(LevelToolTest, BuildThenCheckReportsTheLayout) {
    std::string file = turtle();
    // A 14-byte header and 8 bytes for each of the 144 tiles: 14 + 1152 = 1166 bytes.
    EXPECT_EQ(fs::file_size(file), 14u + 8u * 144u);
    ToolRun check = tool({"check", file});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, file + ": OK tiles=144 W=30 H=16 L=5 target=600\n");
}

TEST_F(LevelToolTest, CheckNamesEveryBadFileAndFails) {
    std::string good = turtle();
    // Ten bytes end inside the 14-byte header, so there is not even a full header to judge.
    std::string shortFile = write("short.umm", std::string(10, '\0'));
    // The length 30 is given because the bytes contain zeros, at which a plain literal would end.
    // It is the header and two records, 14 + 2 * 8. A tile covers 2 x 2 cells, so the tile at (0,
    // 0) and the one at (1, 1) both claim cell (1, 1).
    std::string overlap = write("overlap.umm", std::string("\0\0\6\0\6\0\1\0\0\0\x3c\0\0\0"
                                                           "\0\0\0\0\0\0\0\0"
                                                           "\1\0\1\0\0\0\0\0",
                                                           30));
    // The good file comes first and the missing one last, so the lines below show that a bad file
    // does not stop the check of those after it. One bad file is enough for status 1.
    ToolRun check = tool({"check", good, shortFile, overlap, path("missing.umm")});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find(good + ": OK"), std::string::npos);
    EXPECT_NE(check.out.find(shortFile + ": INVALID shorter than the 14-byte header"), std::string::npos);
    EXPECT_NE(check.out.find(overlap + ": INVALID record 1 (x 1, y 1, z 0) overlaps"), std::string::npos);
    EXPECT_NE(check.out.find("missing.umm: INVALID cannot read the file"), std::string::npos);
}

// A readable layout of one layer holding columns x rows whole tiles side by side.
std::string tileBlockText(int columns, int rows) {
    // A tile is a block of 2 x 2 filled cells, so both counts are doubled: 1 x 1 gives two lines
    // of "##", and 64 x 64 gives 128 lines of 128 cells.
    std::string text = "target 60\nlayer\n";
    for (int row = 0; row < 2 * rows; ++row) {
        text += std::string(static_cast<size_t>(2 * columns), '#') + "\n";
    }
    return text;
}

TEST_F(LevelToolTest, LayoutsTheGameCannotPlayAreRefusedByBuildAndCheck) {
    // The sizes sit on both sides of the upper limit: 64 * 64 = 4096 tiles is accepted and 64 * 65
    // = 4160 is refused. At the lower end a single tile is refused, as it has no partner.
    const struct {
        const char* what;
        int columns, rows;
        const char* reason;  // nullptr: accepted
    } cases[] = {
        {"one tile", 1, 1, "holds a single tile"},
        {"a square of four", 2, 2, nullptr},
        {"the tile limit", 64, 64, nullptr},
        {"one row beyond the limit", 64, 65, "holds 4160 tiles, more than the 4096 a layout may have"},
    };
    for (const auto& c : cases) {
        const std::string source = write("layout.txt", tileBlockText(c.columns, c.rows));
        ToolRun build = tool({"build", source, "-o", path("layout.umm")});
        if (c.reason == nullptr) {
            EXPECT_EQ(build.status, 0) << c.what << ": " << build.err;
            // What build accepts, check must accept as well, so the two commands cannot drift
            // apart.
            EXPECT_EQ(tool({"check", path("layout.umm")}).status, 0) << c.what;
            continue;
        }
        EXPECT_EQ(build.status, 1) << c.what;
        EXPECT_NE(build.err.find(c.reason), std::string::npos) << c.what << ": " << build.err;

        // The same layout as a file written by another tool: check refuses it too.
        MLayout layout;
        // Width and height count cells and not tiles, hence the factor of two.
        layout.width = static_cast<uint16_t>(2 * c.columns);
        layout.height = static_cast<uint16_t>(2 * c.rows);
        layout.layers = 1;
        for (int k = 0; k < c.columns * c.rows; ++k) {
            // Numbers the tiles row by row and places them two cells apart. With 64 columns, k =
            // 65 is the second tile of the second row: x = 2 * (65 % 64) = 2 and y = 2 * (65 / 64)
            // = 2.
            layout.records.push_back(
                {static_cast<uint16_t>(2 * (k % c.columns)), static_cast<uint16_t>(2 * (k / c.columns)), 0});
        }
        const std::vector<uint8_t> bytes = layout.toBytes();
        const std::string file = write("written.umm", std::string(bytes.begin(), bytes.end()));
        ToolRun check = tool({"check", file});
        EXPECT_EQ(check.status, 1) << c.what;
        // The wording is the same as build's, but check gives it on the standard output behind the
        // file name.
        EXPECT_NE(check.out.find(file + ": INVALID " + c.reason), std::string::npos) << c.what << ": " << check.out;
    }
}

TEST_F(LevelToolTest, BuildErrorsNameFileLineAndColumn) {
    std::string source = write("bad.txt", "target 60\nlayer\n###.\n###.\n");
    ToolRun build = tool({"build", source, "-o", path("bad.umm")});
    EXPECT_NE(build.status, 0);
    EXPECT_EQ(build.err, source + ":3:3: a tile starting here needs a 2 x 2 block of filled, unclaimed cells\n");
    // A refused source must not leave an output file that could be taken for a built layout.
    EXPECT_FALSE(fs::exists(path("bad.umm")));
}

TEST_F(LevelToolTest, DealIsRepeatableAndPrintsAWholeSolution) {
    std::string file = turtle();
    // With --count 2 the seed goes up by one for each deal, so the two lines belong to seeds 42
    // and 43.
    ToolRun first = tool({"deal", file, "--seed", "42", "--count", "2"});
    ToolRun again = tool({"deal", file, "--seed", "42", "--count", "2"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, again.out);
    std::istringstream lines(first.out);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line)) {
        all.push_back(line);
    }
    ASSERT_EQ(all.size(), 2u);
    // rfind with position 0 can match only at the start, which makes it a test for a prefix.
    EXPECT_EQ(all[0].rfind("{\"file\": \"" + file + "\", \"seed\": 42, \"restarts\": ", 0), 0u);
    EXPECT_NE(all[1].find("\"seed\": 43"), std::string::npos);
    // 13 is the length of the searched key including its bracket, so the text starts with the
    // first pair of the solution.
    std::string solution = all[0].substr(all[0].find("\"solution\": [") + 13);
    // With brackets, commas and braces turned into blanks, the ids can be read as plain numbers;
    // reading stops at the first text that is not one.
    for (char& c : solution) {
        c = (c == '[' || c == ']' || c == ',' || c == '}') ? ' ' : c;
    }
    std::istringstream numbers(solution);
    std::multiset<int> ids;
    for (int id; numbers >> id;) {
        ids.insert(id);
    }
    // The multiset keeps repeats and the set drops them. Both holding 144 means that no id is
    // repeated and the solution removes the whole layout.
    EXPECT_EQ(ids.size(), 144u);
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 144u);
    // Layers count from 0, so z 4 is the top one of the turtle's five. The match id is left open,
    // as it depends on the deal.
    EXPECT_NE(all[0].find("{\"id\": 143, \"x\": 13, \"y\": 7, \"z\": 4, \"matchId\": "), std::string::npos);
}

TEST_F(LevelToolTest, StatsPrintsOneParseableLine) {
    ToolRun stats = tool({"stats", turtle(), "--count", "50", "--seed", "1"});
    ASSERT_EQ(stats.status, 0) << stats.err;
    EXPECT_EQ(stats.out.rfind("{\"file\": \"", 0), 0u) << stats.out;
    EXPECT_NE(
        stats.out.find(
            "\"deals\": 50, \"tiles\": 144, \"fullDealShare\": 1, \"meanLeftovers\": 0, \"unclearableShare\": 0, "),
        std::string::npos)
        << stats.out;
    // The mean time differs from run to run, so only its key is checked and not its value.
    EXPECT_NE(stats.out.find("\"givenUpShare\": 0, \"meanDealMicros\": "), std::string::npos) << stats.out;
    EXPECT_EQ(stats.out.substr(stats.out.size() - 2), "}\n");
}

TEST_F(LevelToolTest, PreviewWritesAPng) {
    std::string png = path("turtle.png");
    ToolRun preview = tool({"preview", turtle(), "-o", png, "--scale", "0.1"});
    ASSERT_EQ(preview.status, 0) << preview.err;
    std::ifstream in(png, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    // A PNG begins with one non-text byte followed by the letters "PNG". The buffer starts as
    // zeros, so a file that is too short fails the comparison.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

// Width and height from a PNG file's header.
std::pair<uint32_t, uint32_t> pngSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then width at 16 and height at 20.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // PNG stores numbers with the highest byte first, so the bytes 0, 0, 16, 0 give 16 * 256 =
    // 4096. The cast comes before the shift because a byte would otherwise be promoted to a signed
    // int.
    auto big = [&](int at) {
        return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) | (uint32_t(header[at + 2]) << 8) |
               header[at + 3];
    };
    return {big(16), big(20)};
}

TEST_F(LevelToolTest, PreviewOfAFarLiftedLayerStaysWithinItsCanvasBound) {
    // Valid for check: a tile on the very top of 65535 layers over a 4 x 4 grid.
    MLayout layout;
    layout.width = 4;
    layout.height = 4;
    layout.layers = 65535;
    // The second tile lies on layer 65534, the last of 65535 when counting from 0. The lift of
    // that layer, and not the small grid, is what makes the picture huge.
    layout.records = {{0, 0, 0}, {2, 2, 65534}};
    const std::vector<uint8_t> bytes = layout.toBytes();
    const std::string file = write("lifted.umm", std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(tool({"check", file}).status, 0);
    const std::string png = path("lifted.png");
    ToolRun preview = tool({"preview", file, "-o", png, "--scale", "4"});
    ASSERT_EQ(preview.status, 0) << preview.err;
    // The reduced scale is not a failure: the status stays 0 and the error stream only carries a
    // note about it.
    EXPECT_NE(preview.err.find("to stay within 4096 pixels a side"), std::string::npos) << preview.err;
    const auto [width, height] = pngSize(png);
    EXPECT_LE(width, 4096u);
    EXPECT_LE(height, 4096u);
    EXPECT_GT(width, 1000u) << "drawn as large as the bound allows";

    // A layout that fits is drawn at the scale asked for, without a word.
    ToolRun turtlePreview = tool({"preview", turtle(), "-o", png, "--scale", "0.5"});
    // The same PNG path is written again, so the size read next is that of the turtle.
    EXPECT_TRUE(turtlePreview.err.empty()) << turtlePreview.err;
    EXPECT_LT(pngSize(png).first, 4096u);
}

TEST_F(LevelToolTest, BadArgumentsAndDamagedFilesFailWithAMessage) {
    // Four bytes, fewer than the header needs, so a command that gets as far as reading this file
    // fails there.
    std::string damaged = write("damaged.umm", std::string("\0\0\xff\xff", 4));
    // The list runs from no command and an unknown one, through missing files and option values,
    // to values that cannot be used, such as a count of "many" or a scale of 0.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"shuffle"},
        {"deal"},
        {"deal", damaged},
        {"deal", path("missing.umm")},
        {"deal", damaged, "--count"},
        {"deal", damaged, "--count", "many"},
        {"stats", damaged, "--colour", "red"},
        {"build", kTurtleSource},
        {"preview", damaged, "-o", path("x.png")},
        {"preview", damaged, "-o", path("x.png"), "--scale", "0"},
    };
    for (const auto& args : cases) {
        ToolRun run = tool(args);
        EXPECT_NE(run.status, 0) << (args.empty() ? "" : args[0]);
        EXPECT_FALSE(run.err.empty()) << (args.empty() ? "" : args[0]);
        // Nothing may reach the standard output of a failed run, so a program reading it never
        // gets half a result.
        EXPECT_TRUE(run.out.empty());
    }
}

// Help asked for anywhere on the line is the answer, on the standard output, with success.
TEST_F(LevelToolTest, HelpPrintsTheUsageAndSucceeds) {
    // No test makes x.umm, so the last case also shows that help is answered before the input file
    // matters.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"help"}, {"deal", "--help"}, {"preview", "x.umm", "-o", "y.png", "-h"}}) {
        const ToolRun run = tool(args);
        EXPECT_EQ(run.status, 0) << args.back();
        EXPECT_NE(run.out.find("usage: lumarix-level"), std::string::npos) << args.back();
        EXPECT_TRUE(run.err.empty()) << args.back();
    }
}

TEST_F(LevelToolTest, PlayFinishesEveryGameThroughTaps) {
    std::string file = turtle();
    ToolRun play = tool({"play", file, "--seed", "3", "--count", "3"});
    ASSERT_EQ(play.status, 0) << play.err;
    std::istringstream lines(play.out);
    std::string line;
    int games = 0;
    while (std::getline(lines, line)) {
        // The games use seeds 3, 4 and 5, one line each, and 144 tiles make 72 pairs. The number
        // of reshuffles is left open.
        EXPECT_EQ(line.rfind("{\"file\": \"" + file + "\", \"seed\": " + std::to_string(3 + games) +
                                 ", \"pairs\": 72, \"reshuffles\": ",
                             0),
                  0u)
            << line;
        EXPECT_NE(line.find("\"result\": \"cleared\"}"), std::string::npos) << line;
        ++games;
    }
    EXPECT_EQ(games, 3);
    // A second run with the same seeds must print the same text, so nothing in these lines may
    // depend on the time.
    EXPECT_EQ(tool({"play", file, "--seed", "3", "--count", "3"}).out, play.out);
    // Play takes a built layout; the text source it was built from is refused.
    ToolRun wrongName = tool({"play", kTurtleSource});
    EXPECT_NE(wrongName.status, 0);
}

TEST_F(LevelToolTest, ImportWritesEveryLayoutItCanPlaceAndNamesWhatItCannot) {
    // The digits mark the quarters of a tile, 1 and 2 above 4 and 3. This gives four tiles in the
    // first two lines and two more, at columns 2 and 6, in the last two.
    const std::string layout = write("key.layout", "kmahjongg-layout-v1.0\n12121212\n43434343\n..12..12\n..43..43\n");
    // The desktop file beside the layout supplies the name "Key", which becomes Key.umm.
    write("key.desktop", "[KMahjonggLayout]\nName=Key\nFileName=key.layout\n");
    const std::string maps =
        write("maps.map",
              "<mahjongg>\n"
              "  <map name=\"Two\"><row y=\"0\" left=\"0\" right=\"1\"/><tile x=\"0\" y=\"1\"/>"
              "<tile x=\"1\" y=\"1\"/></map>\n"
              "  <map name=\"Key\"><row y=\"0\" left=\"0\" right=\"3\"/><tile x=\"0.5\" y=\"1\"/>"
              "<tile x=\"2.5\" y=\"1\"/></map>\n"
              "  <map name=\"Stack\"><tile x=\"0\" y=\"0\" z=\"0\"/><tile x=\"0\" y=\"0\" z=\"1\"/>"
              "<tile x=\"0\" y=\"0\" z=\"2\"/><tile x=\"1\" y=\"1\"/></map>\n"
              "  <map name=\"Overlap\">\n<tile x=\"0\" y=\"0\"/>\n<tile x=\"0\" y=\"0.5\"/></map>\n"
              "</mahjongg>\n");
    // Neither part of this path exists yet, so import has to create the parent folder as well.
    const std::string folder = path("out/mine");
    ToolRun run = tool({"import", layout, maps, path("missing.layout"), "-o", folder});
    // Some inputs fail, so the status is 1, yet the layouts that could be placed are still
    // written.
    EXPECT_EQ(run.status, 1);
    // One name twice in one run: the second keeps apart.
    for (const char* name : {"Key.umm", "Two.umm", "Key 2.umm"}) {
        const std::string written = folder + "/" + name;
        EXPECT_NE(run.out.find(written + ": OK tiles="), std::string::npos) << name << "\n" << run.out;
        EXPECT_EQ(tool({"check", written}).status, 0) << name;
    }
    EXPECT_NE(run.out.find(" name=\"Key\" from " + layout), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(maps + ": \"Stack\": the tiles cannot be dealt"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(maps + ":7: \"Overlap\": a tile overlaps"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("missing.layout: \"missing\": cannot read the file"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder + "/Stack.umm"));
    // A command line that asks for nothing gives 2, which keeps wrong usage apart from the 1 of
    // failed inputs.
    EXPECT_EQ(tool({"import"}).status, 2);
}

// A folder, an endless device, a pipe with no writer and a sparse gigabyte named as a layout,
// a source or a peer's layout to import, and a pipe or a folder as the -o target: every command fails at once with one
// line, and the target stays what it was.
TEST_F(LevelToolTest, SpecialFilesFailEveryCommandAtOnceWithOneLine) {
    const std::string layout = turtle();
    fs::create_directory(path("folder.umm"));
    // Reading through this link never reaches an end, so a command that reads until the end of the
    // file would not return.
    fs::create_symlink("/dev/zero", path("zeros.umm"));
    // A plain open for reading waits until a writer appears. None ever does here, so a command
    // that opens the pipe that way would hang the test.
    ASSERT_EQ(::mkfifo(path("pipe.umm").c_str(), 0644), 0);
    { std::ofstream sparse(path("huge.umm")); }
    // 1 << 30 bytes is one gigabyte in size, but the file is extended without writing data.
    fs::resize_file(path("huge.umm"), 1ull << 30);
    for (const char* name : {"folder.umm", "zeros.umm", "pipe.umm", "huge.umm"}) {
        const std::string input = path(name);
        const std::vector<std::vector<std::string>> commands = {
            {"check", input},
            {"deal", input, "--seed", "1"},
            {"play", input, "--seed", "1", "--count", "1"},
            {"stats", input, "--count", "1"},
            {"preview", input, "-o", path("out.png")},
            {"build", input, "-o", path("out.umm")},
            {"import", input, "-o", path("imported")},
        };
        for (const auto& command : commands) {
            const ToolRun run = tool(command);
            EXPECT_EQ(run.status, 1) << command[0] << " " << name;
            // Check reports on the standard output and other commands on the error stream, so both
            // are joined before the lines are counted.
            const std::string said = run.out + run.err;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << command[0] << " " << name << ": " << said;
        }
    }
    EXPECT_FALSE(fs::exists(path("out.png")));
    EXPECT_FALSE(fs::exists(path("out.umm")));
    // Import leaves its target folder in place even when there was nothing to put into it.
    EXPECT_TRUE(fs::is_empty(path("imported")));
    for (const char* target : {"pipe.umm", "folder.umm"}) {
        for (const auto& command : std::vector<std::vector<std::string>>{{"build", kTurtleSource, "-o", path(target)},
                                                                         {"preview", layout, "-o", path(target)}}) {
            const ToolRun run = tool(command);
            EXPECT_EQ(run.status, 1) << command[0] << " -o " << target;
            EXPECT_NE(run.err.find("lumarix-level:"), std::string::npos) << run.err;
        }
    }
    // The targets must keep their kind: a command that replaced the path with a regular file would
    // fail here.
    EXPECT_TRUE(fs::is_fifo(path("pipe.umm")));
    EXPECT_TRUE(fs::is_directory(path("folder.umm")));
}
