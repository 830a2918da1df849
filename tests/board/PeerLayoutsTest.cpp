// Every layout KMahjongg and GNOME Mahjongg ship imports and deals, and so does its odd twin with
// the top tile taken away. The files come from scripts/fetch-peer-layouts (run by scripts/test);
// without them the test skips.
#include "BoardFixtures.h"
#include "board/MLayoutImport.h"
#include "board/MStandaloneBoard.h"
#include "common/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A set LUMARIX_PEER_LAYOUTS wins over the build folder. The default path is joined from two
// string literals with nothing put between them, so LUMARIX_TEST_SOURCE_DIR has to end in a slash.
fs::path peerFolder() {
    const char* given = std::getenv("LUMARIX_PEER_LAYOUTS");
    return given != nullptr ? fs::path(given) : fs::path(LUMARIX_TEST_SOURCE_DIR "build/peer-layouts");
}

std::vector<fs::path> peerFiles() {
    std::vector<fs::path> files;
    const fs::path root = peerFolder();
    for (const char* folder : {"usr/share/kmahjongg/layouts", "usr/share/gnome-mahjongg/maps"}) {
        std::error_code error;
        // With an error code passed in, a folder that can't be opened gives an empty range instead
        // of an exception. That is how missing files turn into an empty list, and so into a skip.
        for (const fs::directory_entry& entry : fs::directory_iterator(root / folder, error)) {
            const fs::path& path = entry.path();
            if (path.extension() == ".layout" || path.extension() == ".map") {
                files.push_back(path);
            }
        }
    }
    // A directory is listed in no fixed order. Sorting makes every run take the files in the same
    // sequence, so the first failure is repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(PeerLayouts, EveryShippedLayoutImportsAndDealsAndSoDoesItsOddTwin) {
    const std::vector<fs::path> files = peerFiles();
    if (files.empty()) {
        GTEST_SKIP() << "no peer layouts in " << peerFolder() << " (scripts/fetch-peer-layouts)";
    }
    int layouts = 0;
    for (const fs::path& file : files) {
        for (const MImportedLayout& entry : MLayoutImport::importFile(file.string())) {
            ASSERT_TRUE(entry.ok) << file << ":" << entry.error.line << ": " << entry.name << ": "
                                  << entry.error.reason;
            ++layouts;
            // Oddness is worked out from the record count, not from which of the two is being
            // dealt. A layout of 144 tiles must give 72 pairs and no lone tile, its twin of 143
            // must give 71 pairs and one.
            for (const MLayout& layout : {entry.layout, withoutTopTile(entry.layout)}) {
                const bool odd = layout.records.size() % 2 == 1;
                for (long seed = 1; seed <= 12; ++seed) {
                    // Board and generator are new for each seed, so a failing seed can be dealt
                    // again by itself with the same result.
                    MStandaloneBoard board;
                    Random random(seed);
                    const MDealResult result = board.deal(layout, random);
                    ASSERT_FALSE(result.gaveUp) << entry.name << " with " << layout.records.size() << " tiles";
                    EXPECT_EQ(result.loneTile >= 0, odd) << entry.name;
                    EXPECT_EQ(result.pairs.size(), layout.records.size() / 2) << entry.name << " seed " << seed;
                }
            }
        }
    }
    // The skip covers only an empty list. A folder that was fetched in part gets this far and
    // fails here.
    EXPECT_GE(layouts, 81);  // 72 KMahjongg layouts and the 9 maps of GNOME Mahjongg's file
}

}  // namespace
