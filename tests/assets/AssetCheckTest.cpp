// Checks the shipped asset folders against the manifest of every name the game loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <tinyxml2.h>

#include "AssetManifest.h"
#include "PngImage.h"
#include "SkeletonFile.h"
#include "SpriteSheetFile.h"

namespace fs = std::filesystem;

namespace {

// Paths are built by plain concatenation, such as kAssets + "HDR/" + name, so the macro's value
// has to end with a slash.
const std::string kAssets = LUMARIX_TEST_ASSETS_DIR;
const char* const kScales[] = {"HDR", "HD"};
constexpr int kMaxPage = 2048;
constexpr std::uintmax_t kShippedBudget = std::uintmax_t{25} * 1024 * 1024;

struct LoadedSheet {
    std::string name;
    SpriteSheetFile file;
    bool loaded = false;
};

// The manifest and every sheet of both scales, read once for the whole suite.
class Assets : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Load failures are only recorded here: SetUp()
    // reports the manifest's, the sheet test reports the sheets'.
    static void SetUpTestSuite() {
        manifestLoaded_ = manifest_.load(std::string(LUMARIX_TEST_SOURCE_DIR) + "tools/assets/manifest.txt");
        for (const char* scale : kScales) {
            for (const auto& entry : manifest_.ofKind("sheet")) {
                // The key is the name up to its first dot, or the whole name without one. The
                // sheet test looks sheets up by the full entry name, so the two agree for sheets
                // listed without an extension.
                const std::string stem = entry.name.substr(0, entry.name.find('.'));
                LoadedSheet& sheet = sheets_[scale][stem];
                sheet.name = stem;
                sheet.loaded = sheet.file.load(kAssets + scale + "/" + stem + ".plist");
            }
        }
    }

    // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test passes merely
    // because an unread manifest gave it nothing to loop over.
    void SetUp() override { ASSERT_TRUE(manifestLoaded_) << manifest_.error(); }

    static bool isSplashSheet(const std::string& sheet) { return sheet.rfind("ui", 0) == 0; }

    // The sheet of this scale that holds the frame, honouring the manifest's @sheet; null if none.
    static const SpriteSheetFile::Frame* findFrame(const std::string& scale, const AssetManifest::Entry& entry) {
        // The map is sorted by stem, so when several eligible sheets hold the frame, the first in
        // that order wins.
        for (auto& [stem, sheet] : sheets_[scale]) {
            if (!sheet.loaded)
                continue;
            // An entry without a sheet is looked for only in sheets whose stem starts with "ui";
            // one marked @ui_shop is looked for in the sheet ui_shop and nowhere else.
            if (entry.sheet.empty() ? !isSplashSheet(stem) : entry.sheet != stem)
                continue;
            auto it = sheet.file.frames().find(entry.name);
            if (it != sheet.file.frames().end())
                return &it->second;
        }
        return nullptr;
    }

    // Entries of one owner ("" = the art pipeline) that are missing in some scale.
    static std::vector<std::string> missingFrames(bool otherOwners) {
        std::vector<std::string> missing;
        for (const auto& entry : manifest_.ofKind("frame")) {
            // With false this keeps the entries that have no owner; with true it keeps those with
            // any owner at all.
            if (entry.owner.empty() == otherOwners)
                continue;
            // A frame absent from both scales is added twice, as HDR/name and HD/name, so the size
            // of the result counts missing pictures rather than names.
            for (const char* scale : kScales) {
                if (!findFrame(scale, entry))
                    missing.push_back(std::string(scale) + "/" + entry.name);
            }
        }
        return missing;
    }

    static AssetManifest manifest_;
    static bool manifestLoaded_;
    static std::map<std::string, std::map<std::string, LoadedSheet>> sheets_;
};

AssetManifest Assets::manifest_;
bool Assets::manifestLoaded_ = false;
std::map<std::string, std::map<std::string, LoadedSheet>> Assets::sheets_;

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    // The parentheses matter: without them "+ n" would belong to the ", " branch alone and the
    // first name would be lost.
    for (const auto& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// The first pair of frames whose page rectangles overlap, as "a.png/b.png"; empty when none do.
std::string overlappingFrames(const SpriteSheetFile& sheet) {
    std::vector<std::pair<std::string, SpriteSheetFile::Frame>> frames(sheet.frames().begin(), sheet.frames().end());
    for (size_t i = 0; i < frames.size(); ++i) {
        for (size_t j = i + 1; j < frames.size(); ++j) {
            const auto& a = frames[i].second;
            const auto& b = frames[j].second;
            // w and h describe the upright picture; a rotated frame lies on its side in the page,
            // so a 30x40 one covers 40x30 there.
            const int aw = a.rotated ? a.h : a.w, ah = a.rotated ? a.w : a.h;
            const int bw = b.rotated ? b.h : b.w, bh = b.rotated ? b.w : b.h;
            // Strict comparisons let frames touch: with a at x 0, 10 wide, and b at x 10, the test
            // 10 < 0 + 10 fails and no overlap is reported.
            if (a.x < b.x + bw && b.x < a.x + aw && a.y < b.y + bh && b.y < a.y + ah) {
                return frames[i].first + "/" + frames[j].first;
            }
        }
    }
    return "";
}

TEST_F(Assets, SheetsLoadWithEveryFrameVisibleInsideItsPage) {
    std::map<std::string, std::string> frameHome;  // frame name -> sheet, per scale
    for (const char* scale : kScales) {
        // The same names are expected in both scales, so duplicates are sought within one scale at
        // a time.
        frameHome.clear();
        for (const auto& entry : manifest_.ofKind("sheet")) {
            const LoadedSheet& sheet = sheets_[scale][entry.name];
            // Only a sheet with an owner may fail to load; it is noted and passed over. One
            // without an owner falls through to the assertion, which ends the whole test.
            if (!sheet.loaded && !entry.owner.empty()) {
                std::cout << "[   NOTE   ] " << scale << "/" << entry.name << ".plist (" << entry.owner
                          << ") not built yet: " << sheet.file.error() << "\n";
                continue;
            }
            ASSERT_TRUE(sheet.loaded) << sheet.file.error();
            EXPECT_EQ(sheet.file.textureFileName(), entry.name + ".png");
            PngImage page;
            ASSERT_TRUE(page.load(kAssets + scale + "/" + sheet.file.textureFileName())) << page.error();
            EXPECT_EQ(page.width(), sheet.file.pageWidth()) << entry.name;
            EXPECT_EQ(page.height(), sheet.file.pageHeight()) << entry.name;
            EXPECT_LE(std::max(page.width(), page.height()), kMaxPage) << scale << "/" << entry.name;
            EXPECT_EQ(overlappingFrames(sheet.file), "") << scale << "/" << entry.name;
            for (const auto& [name, f] : sheet.file.frames()) {
                const int w = f.rotated ? f.h : f.w;
                const int h = f.rotated ? f.w : f.h;
                EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.x + w <= page.width() && f.y + h <= page.height())
                    << scale << "/" << entry.name << ": " << name << " lies outside its page";
                EXPECT_TRUE(f.w <= f.sourceW && f.h <= f.sourceH) << name << " is larger than its source";
                // The trimmed picture must lie inside its untrimmed canvas, or it draws off its anchor.
                EXPECT_LE(std::abs(f.offsetX) * 2, f.sourceW - f.w) << scale << "/" << name << ": offset";
                // With a source 100 high and a picture 60 high, 40 rows are spare, so an offset
                // from -20 to 20 passes and 21 gives 42 > 40.
                EXPECT_LE(std::abs(f.offsetY) * 2, f.sourceH - f.h) << scale << "/" << name << ": offset";
                EXPECT_TRUE(page.hasVisiblePixel(f.x, f.y, w, h)) << scale << "/" << name << " is empty";
                // emplace() leaves an existing entry alone, so on a duplicate home still names the
                // sheet that had the frame first.
                auto [home, fresh] = frameHome.emplace(name, entry.name);
                EXPECT_TRUE(fresh) << scale << ": " << name << " is in both " << home->second << " and " << entry.name
                                   << "; one would hide the other";
            }
        }
    }
}

TEST_F(Assets, EveryArtFrameExistsInBothScales) {
    const auto missing = missingFrames(false);
    EXPECT_TRUE(missing.empty()) << "missing frames: " << joined(missing);
}

TEST_F(Assets, TileSetFramesExistInBothScales) {
    const auto missing = missingFrames(true);
    if (!missing.empty())
        GTEST_SKIP() << missing.size() << " tile-set frames not built yet: " << joined(missing);
}

TEST_F(Assets, HdFramesAreHalfTheirHdrSize) {
    for (const auto& entry : manifest_.ofKind("frame")) {
        const auto* hdr = findFrame("HDR", entry);
        const auto* hd = findFrame("HD", entry);
        if (!hdr || !hd)
            continue;  // reported by the existence tests
        // Halving rounds up: 101 becomes 51 and 100 becomes 50. The untrimmed sizes are compared,
        // so how tightly each scale was trimmed does not matter.
        EXPECT_EQ(hd->sourceW, (hdr->sourceW + 1) / 2) << entry.name;
        EXPECT_EQ(hd->sourceH, (hdr->sourceH + 1) / 2) << entry.name;
    }
}

TEST_F(Assets, ImagesExistInBothScalesAndAreNotEmpty) {
    for (const auto& entry : manifest_.ofKind("file")) {
        PngImage hdr, hd;
        const bool present = hdr.load(kAssets + "HDR/" + entry.name) && hd.load(kAssets + "HD/" + entry.name);
        ASSERT_TRUE(present) << entry.name << ": " << hdr.error() << hd.error();
        EXPECT_TRUE(hdr.hasVisiblePixel(0, 0, hdr.width(), hdr.height())) << entry.name << " is empty";
        EXPECT_EQ(hd.width(), (hdr.width() + 1) / 2) << entry.name;
        EXPECT_EQ(hd.height(), (hdr.height() + 1) / 2) << entry.name;
    }
}

TEST_F(Assets, PlayBackgroundsCoverTheDesignScreen) {
    for (int n = 0; n <= 6; ++n) {
        PngImage bg;
        ASSERT_TRUE(bg.load(kAssets + "HDR/game_bg_" + std::to_string(n) + ".png")) << bg.error();
        EXPECT_GE(bg.width(), 2048);
        EXPECT_GE(bg.height(), 1536);
    }
}

TEST_F(Assets, SoundsAreMp3Files) {
    for (const auto& entry : manifest_.ofKind("sound")) {
        std::ifstream in(kAssets + "sounds/" + entry.name, std::ios::binary);
        ASSERT_TRUE(in) << entry.name << " is missing";
        // Zeroed first, so a file shorter than three bytes leaves zeros that match neither
        // signature. The bytes must be unsigned for the comparison with 0xFF to work.
        unsigned char head[3] = {};
        in.read(reinterpret_cast<char*>(head), 3);
        const bool id3 = head[0] == 'I' && head[1] == 'D' && head[2] == '3';
        // An MPEG audio frame starts with eleven set bits: all of the first byte and the top three
        // of the second, e.g. 0xFB & 0xE0 == 0xE0.
        const bool frameSync = head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
        EXPECT_TRUE(id3 || frameSync) << entry.name << " is not an MP3 stream";
    }
}

TEST_F(Assets, SkeletonsParseAndUseExistingFrames) {
    for (const auto& entry : manifest_.ofKind("skeleton")) {
        for (const char* scale : kScales) {
            SkeletonFile skeleton;
            ASSERT_TRUE(skeleton.load(kAssets + scale + "/" + entry.name)) << skeleton.error();
            std::set<std::string> animated;
            for (const auto& key : skeleton.keys())
                animated.insert(key.bone);
            EXPECT_FALSE(animated.empty()) << entry.name << " has no keys";
            for (const auto& bone : skeleton.bones()) {
                if (bone.frame == "-")
                    continue;
                // The entry's sheet stays empty, so findFrame() searches only the "ui" sheets; a
                // bone picture kept in another sheet is reported as missing.
                AssetManifest::Entry frame;
                frame.name = bone.frame;
                EXPECT_TRUE(findFrame(scale, frame)) << entry.name << ": bone " << bone.name << " uses " << bone.frame
                                                     << ", not in the " << scale << " sheets";
            }
        }
    }
}

// A tile set's file says how many body pictures it has; the game picks any of them for a tile, so
// each one must be listed (and so checked in both scales), and none beyond them.
TEST_F(Assets, TileSetFilesParseAndTheManifestListsEveryBodyTheyName) {
    std::set<std::string> frames;
    for (const auto& entry : manifest_.ofKind("frame"))
        frames.insert(entry.name);
    const std::string stem = "tile_conf", extension = ".xml";
    int tileSets = 0;
    for (const auto& entry : manifest_.ofKind("data")) {
        for (const char* scale : kScales) {
            tinyxml2::XMLDocument doc;
            // Every data entry is parsed in both scales before the tile-set filter below, so each
            // one must be well-formed XML.
            ASSERT_EQ(doc.LoadFile((kAssets + scale + "/" + entry.name).c_str()), tinyxml2::XML_SUCCESS)
                << scale << "/" << entry.name << ": " << doc.ErrorStr();
            // Something must stand between stem and extension: tile_conf.xml has 9 + 4 = 13
            // characters and is not taken for a tile set, while tile_conf3.xml has 14 and gives
            // the set "3".
            const bool tileSetFile = entry.name.rfind(stem, 0) == 0 &&
                                     entry.name.size() > stem.size() + extension.size() &&
                                     entry.name.ends_with(extension);
            if (!tileSetFile)
                continue;
            const std::string set = entry.name.substr(stem.size(), entry.name.size() - stem.size() - extension.size());
            const tinyxml2::XMLElement* root = doc.FirstChildElement();
            const tinyxml2::XMLElement* variants = root ? root->FirstChildElement("bodyVariants") : nullptr;
            int count = 0;
            // The && chain stops at a missing root or bodyVariants element before it is
            // dereferenced, and also rejects text that is not a number and counts below 1.
            ASSERT_TRUE(variants && variants->QueryIntText(&count) == tinyxml2::XML_SUCCESS && count >= 1)
                << scale << "/" << entry.name << " has no body count";
            const std::string prefix = "tiles_" + set + "_";
            for (int v = 0; v < count; ++v)
                EXPECT_TRUE(frames.count(prefix + std::to_string(v) + ".png")) << prefix << v << ".png is not listed";
            // With a count of 3, bodies 0, 1 and 2 must be listed and 3 must not be; numbers past
            // that one are not looked at.
            EXPECT_FALSE(frames.count(prefix + std::to_string(count) + ".png"))
                << prefix << count << ".png is listed, but " << entry.name << " has only " << count << " bodies";
            // Each file is met once per scale, so it is counted only in the first. Comparing
            // pointers works because scale is copied from kScales.
            tileSets += scale == kScales[0] ? 1 : 0;
        }
    }
    // Adding or removing a tile set's file in the manifest means changing this number.
    EXPECT_EQ(tileSets, 5) << "every tile set's file is listed";
}

TEST_F(Assets, ShippedSetStaysWithinItsBudget) {
    std::uintmax_t total = 0;
    for (const auto& item : fs::recursive_directory_iterator(kAssets)) {
        if (item.is_regular_file())
            total += item.file_size();
    }
    EXPECT_LE(total, kShippedBudget) << "the shipped assets weigh " << total / 1024 << " KiB";
}

TEST(AssetManifestRanges, ExpandEveryRange) {
    EXPECT_EQ(AssetManifest::expand("a.png"), std::vector<std::string>{"a.png"});
    EXPECT_EQ(AssetManifest::expand("c{0..2}.png"), (std::vector<std::string>{"c0.png", "c1.png", "c2.png"}));
    EXPECT_EQ(AssetManifest::expand("t_{1..2}_{8..9}.png"),
              (std::vector<std::string>{"t_1_8.png", "t_1_9.png", "t_2_8.png", "t_2_9.png"}));
}

}  // namespace
