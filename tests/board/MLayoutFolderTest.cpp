/*
 * Runs MLayoutFolder against real files in a temporary directory of its own process. A test puts
 * files into "dropped", imports them one by one into the layout folder, and then checks the names
 * added, the refusal text and what lies on disk. The fixture builds the directory afresh before
 * each test and deletes it afterwards, but leaves the layout folder unmade, so that importing has
 * to make it. The last test needs no files: it checks who hears of a change.
 */
#include "board/MLayoutFolder.h"

#include "BoardFixtures.h"
#include "board/MLayout.h"
#include "board/MLayoutImport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty, because the iterator over a stream that failed to
// open is at its end at once. No exception is thrown, so a missing copy shows up as a failed
// comparison or load.
std::vector<uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The unnamed stream closes at the end of the statement, so the bytes are on disk before the
// importer is asked to read them.
void writeAll(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A KMahjongg layout of six tiles: three in a row, two below them and one on the middle one.
const char* kKmahjongg =
    "kmahjongg-layout-v1.1\nw6\nh4\nd2\n121212\n434343\n1212..\n4343..\n..12..\n..43..\n......\n......\n";

// Two good maps and one whose tiles sit half a tile apart and so overlap. The broken map stands on
// the fourth line of the text, which is the line its refusal has to name.
const char* kGnomeMaps = R"(<mahjongg>
  <map name="Rows"><row y="0" left="0" right="2"/><row y="1" left="0" right="2"/></map>
  <map name="Square"><row y="0" left="0" right="1"/><row y="1" left="0" right="1"/></map>
  <map name="Broken"><tile x="0" y="0"/><tile x="0.5" y="0"/></map>
</mahjongg>)";

// Keeps the player's files and the layout folder as separate directories under one root, so a test
// can tell a copy from its source.
class MLayoutFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's files.
        // Removing the directory first clears what a killed run with the same id may have left.
        root = fs::path(::testing::TempDir()) / ("lumarix_layout_folder_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "dropped");
        // Only the path is set here. A test that needs something in the folder beforehand has to
        // create the folder itself.
        folder = root / "data" / MLayoutFolder::kFolderName;
        writeAll(dropped("Dragon.umm"), turtleLayout().toBytes());
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path dropped(const std::string& name) const { return root / "dropped" / name; }
    MLayoutFolder::Import bringIn(const std::string& name) const {
        return MLayoutFolder::importFile(dropped(name).string(), folder.string());
    }
    // Sorted, because a directory is listed in no particular order. A folder that does not exist
    // counts as empty, so a refused import passes whether or not it made the folder.
    std::vector<std::string> folderFiles() const {
        std::vector<std::string> names;
        if (fs::is_directory(folder)) {
            for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root;
    fs::path folder;
};

}  // namespace

TEST_F(MLayoutFolderTest, OurFilesAreCopiedAsTheyAreAndPeersFilesConverted) {
    writeText(dropped("kyodai.layout"), kKmahjongg);
    // The title comes from the desktop file with the same stem as the layout. Its slashes must
    // turn into underscores, or the new file would land outside the folder.
    writeText(dropped("kyodai.desktop"), "[KMahjonggLayout]\nName=Kyodai's ../../Pyramid\n");
    writeText(dropped("mahjongg.map"), kGnomeMaps);
    writeAll(dropped("Shouting.UMM"), turtleLayout().toBytes());

    const MLayoutFolder::Import copied = bringIn("Dragon.umm");
    EXPECT_EQ(copied.added, std::vector<std::string>{"Dragon.umm"});
    EXPECT_EQ(copied.refusal, "");
    EXPECT_EQ(readAll(folder / "Dragon.umm"), readAll(dropped("Dragon.umm"))) << "byte for byte: the same digest";

    const MLayoutFolder::Import kmahjongg = bringIn("kyodai.layout");
    ASSERT_EQ(kmahjongg.added, std::vector<std::string>{"Kyodai's .._.._Pyramid.umm"}) << kmahjongg.refusal;
    MLayout layout;
    const std::vector<uint8_t> converted = readAll(folder / kmahjongg.added.front());
    // The converted file has to load with the game's own reader, and six tiles in the text must
    // give six records.
    ASSERT_TRUE(layout.load(converted.data(), converted.size()));
    EXPECT_EQ(layout.records.size(), 6u);
    EXPECT_GT(layout.targetTime, 0) << "paced as the level tool paces it";

    // One file can succeed and fail at once: the two good maps are added while the refusal tells
    // of the third, so neither field alone decides the outcome.
    const MLayoutFolder::Import maps = bringIn("mahjongg.map");
    EXPECT_EQ(maps.added, (std::vector<std::string>{"Rows.umm", "Square.umm"}));
    EXPECT_NE(maps.refusal.find("line 4: "), std::string::npos) << maps.refusal;
    EXPECT_NE(maps.refusal.find("overlaps"), std::string::npos) << "the map left out says why: " << maps.refusal;

    // The ending is recognised in capitals too, and the copy gets it in small letters.
    EXPECT_EQ(bringIn("Shouting.UMM").added, std::vector<std::string>{"Shouting.umm"});
}

TEST_F(MLayoutFolderTest, ANameTakenGetsANumberAndNothingIsReplaced) {
    fs::create_directories(folder);
    // Number 2 is taken before anything is imported. The first import gets the plain name, the
    // second finds the plain name and 2 taken and becomes 3, and the third becomes 4.
    writeText(folder / "Dragon 2.umm", "the player's own, kept");
    ASSERT_EQ(bringIn("Dragon.umm").added, std::vector<std::string>{"Dragon.umm"});
    EXPECT_EQ(bringIn("Dragon.umm").added, std::vector<std::string>{"Dragon 3.umm"});
    EXPECT_EQ(bringIn("Dragon.umm").added, std::vector<std::string>{"Dragon 4.umm"});
    std::ifstream kept(folder / "Dragon 2.umm");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()),
              "the player's own, kept");
    // A link at a free name is not followed into a file elsewhere.
    fs::create_symlink(dropped("Dragon.umm"), folder / "Dragon 5.umm");
    EXPECT_EQ(bringIn("Dragon.umm").added, std::vector<std::string>{"Dragon 6.umm"});
}

// A program killed while bringing a file in leaves only a temporary file, never half a layout
// under a layout's name; the next holder of the lock removes that file and nothing else.
TEST_F(MLayoutFolderTest, OnlyWholeLayoutsGetANameAndLeftoversOfAKilledCopyAreRemoved) {
    ASSERT_EQ(bringIn("Dragon.umm").added, std::vector<std::string>{"Dragon.umm"});
    EXPECT_EQ(folderFiles(), std::vector<std::string>{"Dragon.umm"}) << "no temporary file stays";

    const std::string prefix = MLayoutFolder::kTemporaryPrefix;
    // Of these four only the first may go: a regular file with the prefix and six characters after
    // it. "short" has five, the notes file lacks the prefix, and the last is a directory.
    writeText(folder / (prefix + "a1B2c3"), "half a layout");
    writeText(folder / (prefix + "short"), "not a name of ours");
    writeText(folder / "notes.tmp.a1B2c3", "the player's");
    fs::create_directories(folder / (prefix + "d4E5f6"));
    MLayoutFolder::removeLeftoverTemporaries(folder.string());
    EXPECT_EQ(folderFiles(),
              (std::vector<std::string>{prefix + "d4E5f6", prefix + "short", "Dragon.umm", "notes.tmp.a1B2c3"}));
}

TEST_F(MLayoutFolderTest, WhatIsNoLayoutOrNoFileIsRefusedWithItsReasonAndNothingWritten) {
    struct Case {
        const char* name;
        // Builds the case's file at the given path, or does nothing where the file has to be
        // missing.
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    // The reason is looked for inside the refusal, so an empty one accepts whatever text is given
    // as long as there is some. The pipe has no writer: a plain open for reading would wait on it
    // forever, so its kind must be found out first.
    const Case cases[] = {
        {"notes.txt", [](const fs::path& p) { writeText(p, "hello"); }, "not a layout file"},
        {"no-ending", [](const fs::path& p) { writeText(p, kKmahjongg); }, "not a layout file"},
        {"gone.umm", [](const fs::path&) {}, "not there"},
        {"damaged.umm", [](const fs::path& p) { writeText(p, "LXLV but not really"); }, ""},
        {"one free tile.umm",  // the top tile covers both below it, and nothing else is ever free
         [](const fs::path& p) {
             // Places count half tiles and a tile is two by two. The top tile spans x 1 to 3 and y
             // 0 to 2, so it overlaps the first tile and also the second, which begins at x 2, y
             // 1.
             writeAll(p, layoutOf({{0, 0, 0}, {2, 1, 0}, {1, 0, 1}}).toBytes());
         },
         "cannot be dealt"},
        {"bad.layout", [](const fs::path& p) { writeText(p, "kmahjongg-layout-v1.0\n..12x.\n..43..\n"); },
         "line 2: unexpected character 'x'"},
        {"prose.map", [](const fs::path& p) { writeText(p, "<html>a page saved by mistake</html>"); },
         "neither a KMahjongg layout nor a GNOME Mahjongg map"},
        {"folder.umm", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
        {"pipe.layout", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
        {"huge.map",
         [](const fs::path& p) {
             writeText(p, "<mahjongg>");
             fs::resize_file(p, MLayoutImport::kMaxFileBytes + 1);  // sparse: nothing is written out
         },
         "more than"},
        {"huge.umm", [](const fs::path& p) { writeAll(p, std::vector<uint8_t>(MLayout::kMaxFileBytes + 1, 0)); },
         "more than"},
    };
    for (const Case& c : cases) {
        c.make(dropped(c.name));
        const MLayoutFolder::Import result = bringIn(c.name);
        EXPECT_TRUE(result.added.empty()) << c.name;
        EXPECT_FALSE(result.refusal.empty()) << c.name;
        EXPECT_NE(result.refusal.find(c.reason), std::string::npos) << c.name << ": " << result.refusal;
        EXPECT_TRUE(folderFiles().empty()) << c.name;
    }
}

TEST_F(MLayoutFolderTest, AFolderThatCannotBeMadeIsSaid) {
    fs::create_directories(folder.parent_path());
    // A plain file at the folder's path stops the directory from being made even for a user whom
    // permissions would not stop.
    writeText(folder, "a file where the folder should be");
    const MLayoutFolder::Import result = bringIn("Dragon.umm");
    EXPECT_TRUE(result.added.empty());
    EXPECT_NE(result.refusal.find("cannot be made"), std::string::npos) << result.refusal;
}

TEST(MLayoutFolder, ListenersHearOfNewFilesUntilRemoved) {
    int first = 0;
    int second = 0;
    const int a = MLayoutFolder::addChangeListener([&] { ++first; });
    // Declared before the listener is added, because the lambda needs its own id and that is known
    // only once addChangeListener has returned.
    int b = 0;
    b = MLayoutFolder::addChangeListener([&] {
        ++second;
        // The listener leaves while the listeners are being told, so tellChanged has to bear its
        // list changing under it. The second telling then reaches only the first listener.
        MLayoutFolder::removeChangeListener(b);  // a selection closing as it hears
    });
    MLayoutFolder::tellChanged();
    MLayoutFolder::tellChanged();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    // Both lambdas hold references to locals of this test, so both must be off the list before it
    // returns.
    MLayoutFolder::removeChangeListener(a);
    MLayoutFolder::tellChanged();
    EXPECT_EQ(first, 2);
}
