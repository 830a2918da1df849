/*
 * Loads tile set descriptions from XML into the shared config and checks which values arrive. The
 * tileSet number picks the file, and the first ten elements are taken by position: eight numbers,
 * then two colours. A file that fails any of the checks tried here is logged and changes none of
 * the values looked at, so a load takes effect as a whole or not at all.
 */
#include "board/MTilesConfig.h"

#include "BoardEngineFixture.h"

namespace {

const char* kNamedByField =
    "<tile_conf><kinds>36</kinds><bodyVariants>2</bodyVariants><spare2>2</spare2><spare3>4</spare3>"
    "<tileWidth>132</tileWidth><tileHeight>176</tileHeight><layerShiftX>12</layerShiftX>"
    "<layerShiftY>12</layerShiftY><selectColor r=\"209\" g=\"255\" b=\"94\"/>"
    "<hintColor r=\"146\" g=\"253\" b=\"255\"/></tile_conf>";

}  // namespace

TEST_F(BoardEngineTest, ConfigDefaultsHoldBeforeAnyFile) {
    // Other tests change this shared instance, so the defaults can hold here only if each test
    // starts with a fresh one.
    MTilesConfig* config = MTilesConfig::getInstance();
    EXPECT_EQ(config->tileWidth, 214);
    EXPECT_EQ(config->tileHeight, 315);
    EXPECT_EQ(config->layerShiftX, 11);
    EXPECT_EQ(config->layerShiftY, 11);
    EXPECT_EQ(config->bodyVariants, 1);
    EXPECT_EQ(config->selectColor, lx::Color3B(209, 255, 94));
    EXPECT_EQ(config->hintColor, lx::Color3B(146, 253, 255));
}

TEST_F(BoardEngineTest, ConfigReadsTenElementsInOrderWhateverTheirNames) {
    // Numbers follow C notation: " 011" is octal 9 after a skipped blank, and 0x10 is 16. A colour
    // part keeps its low eight bits, so 300 becomes 300 - 256 = 44. The eleventh element has no
    // effect.
    writeFile("tile_conf2.xml",
              "<x><q>1</q><q>3</q><q>5</q><q>6</q><q> 011</q><q>0x10</q><q>-2</q><q>7</q>"
              "<q r='300' g='0x20' b='7'/><q r='1' g='2' b='3'/><q>ignored</q></x>");
    MTilesConfig* config = MTilesConfig::getInstance();
    config->tileSet = 2;
    config->background = 4;
    config->loadConfig();
    EXPECT_EQ(config->spare1, 1);
    EXPECT_EQ(config->bodyVariants, 3);
    EXPECT_EQ(config->tileWidth, 9);
    EXPECT_EQ(config->tileHeight, 16);
    EXPECT_EQ(config->layerShiftX, -2);
    EXPECT_EQ(config->layerShiftY, 7);
    EXPECT_EQ(config->selectColor, lx::Color3B(44, 32, 7));
    EXPECT_EQ(config->hintColor, lx::Color3B(1, 2, 3));
    EXPECT_EQ(config->tileSet, 2);
    EXPECT_EQ(config->background, 4);
    EXPECT_EQ(config->doc, nullptr);

    writeFile("tile_conf0.xml", kNamedByField);
    // A second load replaces the values of the first. The element names resemble the fields here,
    // but the width of 132 is still found as the fifth element.
    config->tileSet = 0;
    config->loadConfig();
    EXPECT_EQ(config->tileWidth, 132);
    EXPECT_EQ(config->bodyVariants, 2);
}

TEST_F(BoardEngineTest, ADamagedConfigLogsAndKeepsThePreviousValues) {
    struct Case {
        const char* file;  // nullptr: no file
        const char* log;
    };
    // The cases go from no file, through broken XML and missing values, to values out of range.
    // The limit of 2048 counts in both directions for a layer shift, so -2049 is refused too.
    const Case cases[] = {
        {nullptr, "MTilesManager: FILE DOESNT EXISIT!"},
        {"<a><b>1</b>", "MTilesManager: XML PARSE HAS ERROR!"},
        {"<a><b>1</b><b>2</b></a>", "MTilesConfig: tile_conf1.xml lacks one of its eight numbers"},
        {"<a><b>1</b><b>2</b><b/><b>4</b><b>5</b><b>6</b><b>7</b><b>8</b></a>", "lacks one of its eight"},
        {"<a><b>1</b><b>2</b><b>3</b><b>4</b><b>5</b><b>6</b><b>7</b><b>8</b><c r='1' g='2'/><c/></a>",
         "lacks a colour"},
        {"<a><b>1</b><b>0</b><b>3</b><b>4</b><b>5</b><b>6</b><b>7</b><b>8</b><c r='1' g='2' b='3'/>"
         "<c r='1' g='2' b='3'/></a>",
         "body count or tile size below 1"},
        {"<a><b>1</b><b>1</b><b>3</b><b>4</b><b>2147483647</b><b>6</b><b>7</b><b>8</b><c r='1' g='2' b='3'/>"
         "<c r='1' g='2' b='3'/></a>",
         "beyond 2048 points"},
        {"<a><b>1</b><b>1</b><b>3</b><b>4</b><b>5</b><b>2049</b><b>7</b><b>8</b><c r='1' g='2' b='3'/>"
         "<c r='1' g='2' b='3'/></a>",
         "beyond 2048 points"},
        {"<a><b>1</b><b>1</b><b>3</b><b>4</b><b>5</b><b>6</b><b>-2049</b><b>8</b><c r='1' g='2' b='3'/>"
         "<c r='1' g='2' b='3'/></a>",
         "beyond 2048 points"},
        {"<a><b>1</b><b>1</b><b>3</b><b>4</b><b>5</b><b>6</b><b>7</b><b>99999</b><c r='1' g='2' b='3'/>"
         "<c r='1' g='2' b='3'/></a>",
         "beyond 2048 points"},
    };
    MTilesConfig* config = MTilesConfig::getInstance();
    config->tileSet = 1;
    for (const Case& c : cases) {
        std::filesystem::remove(folder_ / "tile_conf1.xml");
        if (c.file) {
            writeFile("tile_conf1.xml", c.file);
        }
        // Several cases expect the same message; without clearing, a line logged by an earlier
        // case would satisfy a later one.
        harness_->clearLog();
        config->loadConfig();
        // A null char pointer must not be streamed, so the case without a file prints a word
        // instead.
        EXPECT_TRUE(harness_->logContains(c.log)) << (c.file ? c.file : "missing");
        // The range cases hold complete files with other widths and colours, so a loader that
        // stored values while reading would fail here.
        EXPECT_EQ(config->tileWidth, 214);
        EXPECT_EQ(config->bodyVariants, 1);
        EXPECT_EQ(config->selectColor, lx::Color3B(209, 255, 94));
    }
}
