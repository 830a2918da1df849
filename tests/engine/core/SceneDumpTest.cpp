/*
 * Checks the dump of a scene tree in its three forms: a list of entries, lines of JSON and a file
 * on disk. The fixture builds one small tree under a headless harness, and the tests read it back
 * without running a frame. The tree holds the cases worth telling apart: a child drawn before its
 * parent, a hidden branch, and text with characters that JSON must escape. The item namer is
 * static state shared between tests, so the teardown clears it.
 */
#include "engine/SceneDump.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/backend/headless/TestHarness.h"

namespace {

lx::Texture2D* blankTexture(int width, int height) {
    // Four bytes a pixel, all 255, which is opaque white: 40 x 20 gives 3200 bytes. The cast comes
    // first so that the whole product is computed as size_t rather than int.
    const std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 255);
    return lx::Texture2D::createWithData(pixels.data(), width, height);
}

class SceneDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        lx::Texture2D* sheet = blankTexture(40, 20);
        lx::SpriteFrameCache::getInstance()->addSpriteFrame(lx::SpriteFrame::createWithTexture(sheet), "dot.png");
        // The key is a full path, while the dump is expected to show just its last part,
        // picture.png.
        lx::TextureCache::getInstance()->addTexture(blankTexture(8, 8), "/assets/HDR/picture.png");

        scene = lx::Scene::create();
        lx::Layer* screen = lx::Layer::create();
        screen->setName("screen");
        scene->addChild(screen);
        dot = lx::Sprite::createWithSpriteFrameName("dot.png");
        dot->setPosition(100, 200);
        dot->setName("button");
        screen->addChild(dot);
        lx::Sprite* behind =
            lx::Sprite::createWithTexture(lx::TextureCache::getInstance()->getTextureForKey("/assets/HDR/picture.png"));
        behind->setPosition(10, 5);
        dot->addChild(behind, -1);
        lx::Node* hidden = lx::Node::create();
        // Just this node is switched off. The label below it keeps its own flag, so the label's
        // expected false has to come from its parent.
        hidden->setVisible(false);
        screen->addChild(hidden);
        hidden->addChild(lx::Label::createWithTTF("say \"hi\"\n\\ ok", "no-such-font.ttf", 20));
    }
    void TearDown() override { lx::SceneDump::setItemNamer(nullptr); }

    lx::TestHarness harness;
    lx::Scene* scene = nullptr;
    lx::Sprite* dot = nullptr;
};

TEST_F(SceneDumpTest, NodesComeInDrawingOrderWithWhatFindsThemOnScreen) {
    lx::SceneDump::setItemNamer([](const lx::Node& node) { return node.getName() == "button" ? "Thing" : ""; });
    const auto entries = lx::SceneDump::collect(scene);
    // The entries are indexed by fixed numbers below, so a wrong count has to end the test here.
    ASSERT_EQ(entries.size(), 6u);
    struct Expected {
        int depth;
        const char* kind;
        const char* frame;
        bool visible;
    };
    // The picture behind the dot (negative z) is drawn before the dot.
    const Expected expected[] = {
        {0, "Scene", "", true},         {1, "Layer", "", true}, {3, "Sprite", "picture.png", true},
        {2, "Sprite", "dot.png", true}, {2, "Node", "", false}, {3, "Label", "", false}};
    for (size_t index = 0; index < entries.size(); ++index) {
        SCOPED_TRACE("entry " + std::to_string(index));
        EXPECT_EQ(entries[index].depth, expected[index].depth);
        EXPECT_EQ(entries[index].kind, expected[index].kind);
        EXPECT_EQ(entries[index].frame, expected[index].frame);
        EXPECT_EQ(entries[index].visible, expected[index].visible);
    }
    EXPECT_EQ(entries[3].item, "Thing");
    EXPECT_EQ(entries[2].item, "");
    EXPECT_EQ(entries[3].centre, lx::Vec2(100, 200));
    // The picture's centre: its position in the dot, whose bottom-left corner is at (80, 190).
    EXPECT_EQ(entries[2].centre, lx::Vec2(90, 195));
    EXPECT_EQ(entries[5].text, "say \"hi\"\n\\ ok");
}

TEST_F(SceneDumpTest, EachNodeIsOneLineOfJsonWithItsTextEscaped) {
    const std::string dump = lx::SceneDump::toJsonLines(scene);
    std::istringstream lines(dump);
    std::vector<std::string> all;
    // getline drops the line ends, so a newline after the last object adds no seventh element.
    for (std::string line; std::getline(lines, line);) {
        all.push_back(line);
    }
    ASSERT_EQ(all.size(), 6u);
    // No namer is set in this test, so the button's item is empty here.
    EXPECT_EQ(all[3],
              "{\"depth\":2,\"kind\":\"Sprite\",\"name\":\"button\",\"frame\":\"dot.png\",\"text\":\"\",\"item\":\"\","
              "\"x\":100.0,\"y\":200.0,\"visible\":true}");
    EXPECT_NE(all[5].find("\"text\":\"say \\\"hi\\\"\\u000a\\\\ ok\""), std::string::npos) << all[5];
    EXPECT_NE(all[5].find("\"visible\":false"), std::string::npos);
}

TEST_F(SceneDumpTest, AFileThatCannotBeWrittenIsReported) {
    // The parent folder does not exist, so opening the file fails; writeFile is expected not to
    // create folders itself.
    const std::string folder = (std::filesystem::temp_directory_path() / "lx_no_such_folder" / "x").string();
    EXPECT_FALSE(lx::SceneDump::writeFile(scene, folder + "/scene.jsonl"));
    EXPECT_TRUE(harness.logContains("SceneDump: cannot write"));

    const std::string path = (std::filesystem::temp_directory_path() / "lx_scene_dump.jsonl").string();
    ASSERT_TRUE(lx::SceneDump::writeFile(scene, path));
    std::ifstream in(path);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), lx::SceneDump::toJsonLines(scene));
    std::filesystem::remove(path);
}

}  // namespace
