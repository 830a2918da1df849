/*
 * Checks how sprite sheets turn into frames and sprites, from the files on disk to the pixels
 * drawn. The fixture writes a small sheet picture and several plists, good and bad, to a temporary
 * folder; a test then starts a harness with that folder as its asset root, so the harness has to
 * come after the fixture's setup. Pixel checks draw a sprite off screen and compare it with the
 * colours that original() gave the sheet, while layout checks compare sizes and quads with numbers
 * from the plist. The last test covers the search order of the asset folders.
 */
#include "engine/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/backend/headless/TestHarness.h"

namespace {

namespace fs = std::filesystem;

// The 2 x 3 picture stored turned in the sheet; every pixel has its own colour.
uint32_t original(int x, int y) {
    // Red tells the column and green the row, packed as RGBA with red in the top byte: (1, 2)
    // gives 140, 170, 0, 255. Alpha is full, so a pixel left at the transparent clear colour
    // cannot match.
    return (uint32_t(40 + 100 * x) << 24) | (uint32_t(30 + 70 * y) << 16) | 0x00ffu;
}

class SheetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("lx_sheet_" + std::to_string(::getpid()));
        fs::create_directories(dir / "HDR");
        // A 5 x 4 texture: the 2 x 3 picture turned 90° clockwise at (1, 1) (3 wide, 2 high there),
        // and a plain 2 x 2 block at (0, 3)... kept in the first column for the trimmed frame.
        lx::Image sheet(5, 4);
        // The region covers columns 1 to 3 and rows 1 to 2: picture (0, 0) lands at (3, 1) and
        // picture (1, 2) at (1, 2).
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 2; ++x) {
                // Clockwise: picture (x, y) goes to (2 - y, x) inside the region.
                put(sheet, 1 + (2 - y), 1 + x, original(x, y));
            }
        }
        // This red pixel is the whole picture of the 1 x 1 trimmed frame.
        put(sheet, 0, 0, 0xff0000ffu);
        ASSERT_TRUE(sheet.saveToPng((dir / "HDR" / "sheet.png").string()));
        write("HDR/sheet.plist", plist(2));
        write("HDR/sheet3.plist", plist(3));
        // The plist is well formed, but its 99 x 99 frame does not fit the 5 x 4 sheet.
        write("HDR/broken.plist",
              "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key>"
              "<string>{{0,0},{99,99}}</string></dict></dict><key>metadata</key><dict><key>format</key>"
              "<integer>2</integer><key>textureFileName</key><string>sheet.png</string>"
              "</dict></dict></plist>");
        write("HDR/garbage.plist", "<plist><dict><key>frames</key><dict");
    }
    void TearDown() override { fs::remove_all(dir); }

    static void put(lx::Image& image, int x, int y, uint32_t rgba) {
        uint8_t* p = &image.data()[(static_cast<size_t>(y) * image.getWidth() + x) * 4];
        p[0] = rgba >> 24;
        p[1] = (rgba >> 16) & 0xff;
        p[2] = (rgba >> 8) & 0xff;
        p[3] = rgba & 0xff;
    }
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // harness reads it. Folders are not created here: those in the name must exist.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

    static std::string plist(int format) {
        std::string frames;
        if (format == 2) {
            // The size of a turned frame is that of the upright picture: {2,3} at (1, 1) takes up
            // 3 x 2 pixels in the sheet.
            frames =
                "<key>turned.png</key><dict><key>frame</key><string>{{1,1},{2,3}}</string>"
                "<key>offset</key><string>{0,0}</string><key>rotated</key><true/>"
                "<key>sourceSize</key><string>{2,3}</string></dict>"
                "<key>trimmed.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string>"
                "<key>offset</key><string>{-2,1}</string><key>rotated</key><false/>"
                "<key>sourceColorRect</key><string>{{0,0},{1,1}}</string>"
                "<key>sourceSize</key><string>{9,7}</string></dict>";
        } else {
            // The same turned frame under the other set of keys, with a second name for it under
            // aliases.
            frames =
                "<key>turned.png</key><dict><key>textureRect</key><string>{{1,1},{2,3}}</string>"
                "<key>spriteOffset</key><string>{0,0}</string><key>textureRotated</key><true/>"
                "<key>spriteSize</key><string>{2,3}</string><key>spriteSourceSize</key><string>{2,3}</string>"
                "<key>aliases</key><array><string>alias.png</string></array></dict>";
        }
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
               "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
               "</integer><key>textureFileName</key><string>sheet.png</string></dict></dict></plist>";
    }

    lx::TestHarness::Options options() const { return lx::TestHarness::Options().assets(dir.string(), {"HDR"}); }

    fs::path dir;
};

// Draws the sprite into an off-screen texture the size of its content and reads it back upright.
lx::Image render(lx::TestHarness& h, lx::Sprite* sprite) {
    auto* scene = lx::Scene::create();
    h.runScene(scene);
    lx::Size size = sprite->getContentSize();
    auto* target = lx::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    scene->addChild(target);
    // With the anchor at the corner and the position left at zero, the sprite fills the target
    // exactly; a centred anchor would cut off three quarters of it.
    sprite->setAnchorPoint(lx::Vec2::ZERO);
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(sprite);
    target->end();
    return target->newImage();
}

uint32_t pixel(const lx::Image& image, int x, int y) {
    const uint8_t* p = &image.getData()[(static_cast<size_t>(y) * image.getWidth() + x) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

TEST_F(SheetFixture, RotatedFramesDrawUprightInBothFormats) {
    for (const char* sheet : {"sheet.plist", "sheet3.plist"}) {
        lx::TestHarness h(options());
        ASSERT_TRUE(lx::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
        lx::SpriteFrame* frame = lx::SpriteFrameCache::getInstance()->getSpriteFrameByName("turned.png");
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isRotated());
        // Held by a RefPtr because the sprite joins no scene: render() runs one, and a frame may
        // drop what nothing else holds.
        lx::RefPtr<lx::Sprite> sprite = lx::Sprite::createWithSpriteFrameName("turned.png");
        EXPECT_EQ(sprite->getContentSize(), lx::Size(2, 3));
        lx::Image image = render(h, sprite.get());
        ASSERT_EQ(image.getWidth(), 2);
        ASSERT_EQ(image.getHeight(), 3);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(pixel(image, x, y), original(x, y)) << sheet << " " << x << "," << y;
        }
        // Mirrored on x, the columns swap.
        sprite->setFlippedX(true);
        lx::Image mirrored = render(h, sprite.get());
        EXPECT_EQ(pixel(mirrored, 0, 0), original(1, 0));
        EXPECT_TRUE(h.logLines().empty());
    }
    lx::TestHarness h(options());
    lx::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet3.plist");
    EXPECT_NE(lx::SpriteFrameCache::getInstance()->findSpriteFrame("alias.png"), nullptr);
}

TEST_F(SheetFixture, PointSizesArePixelsOverTheContentScale) {
    lx::TestHarness h(options().scale(0.5f));  // "HD": half the pixels for the same layout
    ASSERT_TRUE(lx::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
    // Points are pixels divided by the scale: 2 / 0.5 = 4 and 3 / 0.5 = 6. Likewise 9 x 7 becomes
    // 18 x 14.
    EXPECT_EQ(lx::Sprite::createWithSpriteFrameName("turned.png")->getContentSize(), lx::Size(4, 6));
    EXPECT_EQ(lx::Sprite::createWithSpriteFrameName("trimmed.png")->getContentSize(), lx::Size(18, 14));
    const uint8_t white[4 * 4 * 4] = {};
    EXPECT_EQ(lx::Texture2D::createWithData(white, 4, 4)->getContentSize(), lx::Size(8, 8));
}

TEST_F(SheetFixture, TrimmedFrameSitsByItsOffsetInTheOriginalBox) {
    lx::TestHarness h(options());
    ASSERT_TRUE(lx::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
    auto* scene = lx::Scene::create();
    auto* sprite = lx::Sprite::createWithSpriteFrameName("trimmed.png");
    sprite->setAnchorPoint(lx::Vec2::ZERO);
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    h.runScene(scene);
    // The size comes from sourceSize, not from the 1 x 1 frame kept in the sheet.
    EXPECT_EQ(sprite->getContentSize(), lx::Size(9, 7));
    auto quads = h.renderer().screenQuads();
    ASSERT_EQ(quads.size(), 1u);
    // Centre of the 9 x 7 box (4.5, 3.5) moved by (-2, 1), a 1 x 1 quad around it.
    EXPECT_EQ(quads[0]->bounds(), lx::Rect(100 + 2, 100 + 4, 1, 1));
}

TEST_F(SheetFixture, BrokenSheetsRegisterNothingAndMissingFramesShowThePlaceholder) {
    lx::TestHarness h(options());
    auto* cache = lx::SpriteFrameCache::getInstance();
    EXPECT_FALSE(cache->addSpriteFramesWithFile("broken.plist"));  // a frame outside its texture
    EXPECT_FALSE(cache->addSpriteFramesWithFile("garbage.plist"));
    EXPECT_FALSE(cache->addSpriteFramesWithFile("absent.plist"));
    // Both calls return the same text, so a position found in one fits the other; 9 is the length
    // of "sheet.png".
    write("HDR/lost.plist", plist(2).replace(plist(2).find("sheet.png"), 9, "lost.png"));
    EXPECT_FALSE(cache->addSpriteFramesWithFile("lost.plist"));  // its texture is missing
    EXPECT_FALSE(cache->hasSpriteFrame("a.png"));
    EXPECT_EQ(h.logLines().size(), 4u);
    for (const std::string& line : h.logLines())
        EXPECT_EQ(line.rfind("SpriteFrameCache: ", 0), 0u) << line;

    h.clearLog();
    auto* sprite = lx::Sprite::createWithSpriteFrameName("nothing.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getSpriteFrame()->isPlaceholder());
    EXPECT_EQ(h.logLines(), (std::vector<std::string>{"SpriteFrameCache: frame not found: nothing.png"}));
    // Comes after the log check, which compares the whole log, so a line logged here cannot upset
    // it.
    EXPECT_TRUE(lx::Sprite::create("nothing.png")->getSpriteFrame()->isPlaceholder());

    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet.plist"));
    cache->removeSpriteFramesFromFile("sheet.plist");
    EXPECT_FALSE(cache->hasSpriteFrame("turned.png"));
}

TEST_F(SheetFixture, SearchFoldersAreTriedInOrder) {
    fs::create_directories(dir / "levels");
    write("levels/both.txt", "levels");
    write("HDR/both.txt", "resource");
    write("levels/only.txt", "only");
    // The sounds folder is not created, so the lookup of only.txt has to pass over a missing
    // folder before it reaches levels.
    lx::TestHarness h(lx::TestHarness::Options().assets(dir.string(), {"HDR", "sounds", "levels"}));
    auto* files = lx::FileUtils::getInstance();
    EXPECT_EQ(files->getStringFromFile("both.txt"), "resource");
    EXPECT_EQ(files->getStringFromFile("only.txt"), "only");
    EXPECT_EQ(files->fullPathForFilename("only.txt"), (dir / "levels" / "only.txt").string());
    EXPECT_FALSE(files->isFileExist("none.txt"));
    EXPECT_TRUE(files->getDataFromFile("none.txt").empty());
    // both.txt was already found in HDR above. The new order must apply to it too, so that earlier
    // result may not be reused.
    files->setSearchPaths({"levels", "HDR"});
    EXPECT_EQ(files->getStringFromFile("both.txt"), "levels");

    files->setWritablePath((dir / "data").string());
    std::string writable = files->getWritablePath();
    // The slash at the end lets callers append a file name directly.
    EXPECT_EQ(writable.back(), '/');
    EXPECT_TRUE(fs::is_directory(writable));
    files->setWritablePath("");
}

}  // namespace
