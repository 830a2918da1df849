/*
 * Builds a scene in which each piece exercises one part of the engine, with most pictures computed
 * here instead of loaded. Creating the scene runs init(), which calls one add method per piece,
 * and running actions then keep the moving ones going. The tile row and the board share one sheet,
 * made on first use. The first label is remembered because the button changes its text, so the
 * labels have to be added before a tap can arrive.
 */
#include "app/ShowcaseScene.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/FileUtils.h"
#include "engine/IntervalActions.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"

namespace lx {

namespace {

constexpr int kCell = 64;
constexpr int kSheetCells = 4;

// A white rounded tube of `width` x `height` pixels; alpha is 0 outside it, so only the
// stencil's alpha threshold gives it its shape.
Texture2D* tubeTexture(int width, int height) {
    // Starts with every byte 0; the loop then makes all pixels white and varies only the alpha, so
    // the colour gives no hint of the shape.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    const float radius = width / 2.0f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float cx = x + 0.5f - radius;
            // Distance past the centre of the nearer round end, 0 along the straight part. For 80
            // x 600 the radius is 40: row 0 gives -39.5, row 300 gives 0 and row 599 gives 39.5,
            // so the ends are half circles and the middle keeps its full width.
            const float cy = std::min(y + 0.5f - radius, 0.0f) + std::max(y + 0.5f - (height - radius), 0.0f);
            const bool inside = cx * cx + cy * cy <= radius * radius;
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = inside ? 255 : 0;
        }
    }
    return Texture2D::createWithData(pixels.data(), width, height);
}

// A plain picture of `width` x `height` points at the current content scale.
Texture2D* plainTexture(uint8_t r, uint8_t g, uint8_t b, float width = 16, float height = 16) {
    // The pixel size follows the content scale: 16 points become 8 pixels at 0.5. The lower bound
    // of 1 keeps a tiny picture from having no pixels.
    const float scale = Director::getInstance()->getContentScaleFactor();
    const int w = std::max(1, static_cast<int>(width * scale));
    const int h = std::max(1, static_cast<int>(height * scale));
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = 255;
    }
    return Texture2D::createWithData(pixels.data(), w, h);
}

// Scales a node so its content is `width` points wide.
void fitWidth(Node* node, float width) {
    // One factor serves both axes, so the proportions stay. A node without a width keeps its
    // scale, which avoids dividing by zero.
    const float own = node->getContentSize().width;
    if (own > 0) {
        node->setScale(width / own);
    }
}

}  // namespace

// A scene whose init() fails is deleted here and the caller gets null; otherwise it is returned
// autoreleased, so a caller that wants to keep it has to hold it.
ShowcaseScene* ShowcaseScene::create() {
    auto* scene = new ShowcaseScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

Texture2D* ShowcaseScene::tileSheet() {
    // Made once and then handed to every caller. The retain() below holds a reference for this
    // pointer, so the sheet outlives the sprites that use it.
    static Texture2D* sheet = nullptr;
    if (sheet) {
        return sheet;
    }
    const int size = kCell * kSheetCells;
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Cells count along the rows from 0 to 15: the pixel x = 70, y = 130 lies in column 1
            // of row 2, which is cell 9.
            const int cell = (y / kCell) * kSheetCells + x / kCell;
            const int lx = x % kCell;
            const int ly = y % kCell;
            const bool border = lx < 4 || ly < 4 || lx >= kCell - 4 || ly >= kCell - 4;
            // The mark widens with the cell number, from 11 pixels in cell 0 to 41 in cell 15, so
            // that the tiles can be told apart.
            const bool mark = std::abs(lx - kCell / 2) < 6 + cell && std::abs(ly - kCell / 2) < 6;
            uint8_t* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            // The border wins over the mark, and the mark over the fill. The fill stays within a
            // byte up to cell 15, where it is 105, 160, 245.
            p[0] = border ? 90 : mark ? 200 : static_cast<uint8_t>(240 - cell * 9);
            p[1] = border ? 60 : mark ? 40 : static_cast<uint8_t>(220 - cell * 4);
            p[2] = border ? 30 : mark ? 50 : static_cast<uint8_t>(170 + cell * 5);
            p[3] = 255;
        }
    }
    sheet = Texture2D::createWithData(pixels.data(), size, size);
    sheet->retain();
    return sheet;
}

std::string ShowcaseScene::fontFor(const std::string& language) {
    struct Choice {
        const char* language;
        const char* shipped;
        const char* system;
    };
    static const Choice kChoices[] = {
        {"ar", "NotoSansArabic-Bold-ar.ttf", "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf"},
        {"ja", "NotoSansCJKjp-Bold-ja.otf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"},
        {"en", "NotoSans-Bold-LatinCyrillic.ttf", "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"},
    };
    // A language that is not in the table keeps this entry, so it must stay the last of the three
    // or the index must follow it.
    const Choice* chosen = &kChoices[2];  // Latin and Cyrillic
    for (const Choice& choice : kChoices) {
        if (language == choice.language) {
            chosen = &choice;
        }
    }
    // Only the shipped font is looked for; the system path is returned without a check.
    return FileUtils::getInstance()->isFileExist(chosen->shipped) ? chosen->shipped : chosen->system;
}

bool ShowcaseScene::init() {
    if (!Scene::init()) {
        return false;
    }
    addBackground();
    addSheetRow();
    addTintedSprite();
    addDrainingFill();
    addOffscreenPicture();
    addSwingingBoard();
    addLabels();
    addButton();
    return true;
}

// 1536 is the design height of a 4:3 window 2048 wide. With a window size 1152 points high the
// shift is -384, and the label at 1380 moves to 996.
float ShowcaseScene::topShift() {
    return Director::getInstance()->getWinSize().height - 1536.0f;
}

void ShowcaseScene::addBackground() {
    const Size visible = Director::getInstance()->getVisibleSize();
    auto* background = LayerColor::create(Color4B(28, 36, 64, 255), visible.width, visible.height);
    // Starts at the visible origin and has the visible size, so it fills what the window shows;
    // the order of -10 puts it behind the other pieces.
    background->setPosition(Director::getInstance()->getVisibleOrigin());
    addChild(background, -10);
}

void ShowcaseScene::addTintedSprite() {
    // White, so that the tint set below shows as exactly its own colour.
    auto* sprite = Sprite::createWithTexture(plainTexture(255, 255, 255));
    fitWidth(sprite, 160);
    sprite->setPosition(kTintedSpriteX, kTintedSpriteY);
    sprite->setColor(Color3B(kTint[0], kTint[1], kTint[2]));
    addChild(sprite);
}

void ShowcaseScene::addSheetRow() {
    Texture2D* sheet = tileSheet();
    // Measured from the texture's content size and not from kCell, which counts pixels, so the
    // frames keep to the units the texture reports at any content scale.
    const float points = sheet->getContentSize().width / kSheetCells;
    for (int i = 0; i < 10; ++i) {
        // Ten tiles use cells 0 to 9; the remainder keeps a longer row inside the sheet.
        const int cell = i % (kSheetCells * kSheetCells);
        // Whole cells of the sheet's grid: the row is meant to be a whole number.
        const int cellRow = cell / kSheetCells;
        const Rect frame((cell % kSheetCells) * points, cellRow * points, points, points);
        auto* tile = Sprite::createWithTexture(sheet, frame);
        fitWidth(tile, 90);
        tile->setPosition(520 + i * 110.0f, 110);
        // Each tile turns a little slower than the one before: the first takes 4 s for a turn, the
        // tenth 8.5 s.
        tile->runAction(RepeatForever::create(RotateBy::create(4.0f + i * 0.5f, 360.0f)));
        addChild(tile);
    }
    // The game's own first sheet, when the art is built: a few of its frames beside the tiles.
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // The file is looked for first, so a run without the built art skips these sprites and still
    // shows the rest.
    if (FileUtils::getInstance()->isFileExist("ui0.plist") && frames->addSpriteFramesWithFile("ui0.plist")) {
        const std::vector<std::string> names = frames->getFrameNamesOfSheet("ui0.plist");
        for (size_t i = 0; i < names.size() && i < 4; ++i) {
            auto* sprite = Sprite::createWithSpriteFrameName(names[i]);
            const Size size = sprite->getContentSize();
            const float longest = std::max(size.width, size.height);
            if (longest > 0) {
                // Only shrinks: a longest side of 260 gives 0.5, while one of 100 stays at full
                // size.
                sprite->setScale(std::min(1.0f, 130.0f / longest));
            }
            // Two to a row, going upwards: the fourth frame has i = 3, so it is in row 1 at x =
            // 1830, y = 410.
            const auto row = static_cast<int>(i / 2);
            sprite->setPosition(1660 + (i % 2) * 170.0f, 110 + row * 150.0f + 150.0f);
            addChild(sprite);
        }
    }
}

void ShowcaseScene::addLabels() {
    struct Line {
        const char* text;
        const char* language;
        float y;
    };
    const Line lines[] = {
        {"Choose a level", "en", 1380},
        {"Выбор уровня", "en", 1230},
        {"اختر المرحلة", "ar", 1080},
        {"レベル選択", "ja", 930},
    };
    for (const Line& line : lines) {
        auto* label = Label::createWithTTF(line.text, fontFor(line.language), 80);
        label->setLanguage(line.language);
        label->setTextColor(Color4B(255, 226, 120, 255));
        label->enableOutline(Color4B(120, 40, 10, 255), 5);
        label->enableShadow(Color4B(0, 0, 0, 150), Size(6, -6), 4);
        label->setPosition(kLabelX, line.y + topShift());
        addChild(label);
        // Keeps the first label, the English one. The button writes only English text into it,
        // which suits the font it was made with.
        if (!title_) {
            title_ = label;
        }
    }
}

void ShowcaseScene::addDrainingFill() {
    // The stencil is made at the pixel size for this content scale, then fitted back to the tube's
    // width in points.
    const float scale = Director::getInstance()->getContentScaleFactor();
    auto* stencil = Sprite::createWithTexture(
        tubeTexture(static_cast<int>(kTubeWidth * scale), static_cast<int>(kTubeHeight * scale)));
    fitWidth(stencil, kTubeWidth);
    stencil->setPosition(kTubeX, kTubeBottom + kTubeHeight / 2);
    auto* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.5f);
    // Three times as wide as the tube, so a clip that fails shows at once as colour beside it.
    auto* fill = LayerColor::create(Color4B(kFill[0], kFill[1], kFill[2], 255), kFillWidth, kTubeHeight);
    fill->setAnchorPoint(Vec2(0, 0));  // drains from the top down
    fill->setPosition(kTubeX - kFillWidth / 2, kTubeBottom);
    // Drains over twenty seconds, then fills again.
    fill->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(20.0f, 1.0f, 0.0f), ScaleTo::create(0.5f, 1.0f, 1.0f))));
    clip->addChild(fill);
    addChild(clip);

    auto* glass = DrawNode::create();
    // The base runs from x = 172 to 268, 8 points past the tube on both sides. It is added to the
    // scene and not to the clip, which would cut it away.
    const float left = kTubeX - kTubeWidth / 2 - 8;
    glass->drawSolidRect(Vec2(left, kTubeBottom - 30), Vec2(left + kTubeWidth + 16, kTubeBottom - 10),
                         Color4B(200, 200, 220, 255));
    addChild(glass);
}

void ShowcaseScene::addOffscreenPicture() {
    // Red above, blue below, a yellow mark at the top-left: the picture must come out upright.
    const int size = static_cast<int>(kOffscreenSize);
    auto* picture = RenderTexture::create(size, size);
    auto* top = LayerColor::create(Color4B(220, 40, 40, 255), kOffscreenSize, kOffscreenSize / 2);
    top->setPosition(0, kOffscreenSize / 2);
    auto* bottom = LayerColor::create(Color4B(40, 80, 220, 255), kOffscreenSize, kOffscreenSize / 2);
    auto* mark = LayerColor::create(Color4B(250, 230, 40, 255), kOffscreenSize / 4, kOffscreenSize / 4);
    // With a size of 300 the mark covers y = 215 to 290, inside the red half that starts at 150.
    mark->setPosition(10, kOffscreenSize - kOffscreenSize / 4 - 10);
    // The layers are drawn once between begin and end and are not added to the scene. The mark has
    // to come after the red half, which would otherwise cover it.
    picture->beginWithClear(0, 0, 0, 0);
    picture->visitNode(bottom);
    picture->visitNode(top);
    picture->visitNode(mark);
    picture->end();
    // The constants give the centre, so half the size is taken off to place the lower-left corner.
    picture->setPosition(kOffscreenX - kOffscreenSize / 2, kOffscreenY - kOffscreenSize / 2);
    addChild(picture);
}

void ShowcaseScene::addSwingingBoard() {
    auto* board = LayerColor::create(Color4B(90, 60, 40, 255), 760, 380);
    // Makes the position mean the board's centre, which is also the point it swings about.
    board->setIgnoreAnchorPointForPosition(false);
    board->setAnchorPoint(Vec2(0.5f, 0.5f));
    board->setPosition(1000, 1050 + topShift());
    Texture2D* sheet = tileSheet();
    const float points = sheet->getContentSize().width / kSheetCells;
    for (int i = 0; i < 12; ++i) {
        // 5 and 16 share no factor, so the twelve tiles all differ: cells 0, 5, 10, 15, 4, 9 in
        // the first row, then 14, 3, 8, 13, 2, 7.
        const int cell = (i * 5) % (kSheetCells * kSheetCells);
        const int cellRow = cell / kSheetCells;
        auto* tile =
            Sprite::createWithTexture(sheet, Rect((cell % kSheetCells) * points, cellRow * points, points, points));
        fitWidth(tile, 100);
        const int row = i / 6;
        tile->setPosition(110 + (i % 6) * 108.0f, 110 + row * 150.0f);
        board->addChild(tile);
    }
    // Both angles are absolute, so the first move goes from level to 24 degrees and the later ones
    // go the full 48 between the two ends in the same time.
    board->runAction(RepeatForever::create(
        Sequence::create(RotateTo::create(1.6f, Vec3(24, 0, 0)), RotateTo::create(1.6f, Vec3(-24, 0, 0)))));
    addChild(board);
}

void ShowcaseScene::addButton() {
    auto* normal = Sprite::createWithTexture(plainTexture(70, 150, 230, 220, 100));
    auto* pressed = Sprite::createWithTexture(plainTexture(40, 90, 160, 220, 100));
    // The callback keeps a plain pointer to the scene, so the item must not be used after the
    // scene is gone.
    auto* item = MenuItemSprite::create(normal, pressed, [this](Ref*) {
        if (FileUtils::getInstance()->isFileExist("btn_clicked.mp3")) {
            AudioEngine::play2d("btn_clicked.mp3");
        }
        ++taps_;
        // An odd count shows "Tapped!", an even one brings back the label's first text.
        title_->setString(taps_ % 2 ? "Tapped!" : "Choose a level");
    });
    item->setPosition(kButtonX, kButtonY);
    auto* menu = Menu::create(item);
    menu->setPosition(0, 0);
    addChild(menu);
    auto* caption = Label::createWithTTF("Play", fontFor("en"), 56);
    caption->setPosition(kButtonX, kButtonY);
    // A child of the scene and not of the button, so it has to be given the same position; order 1
    // keeps it above the menu.
    addChild(caption, 1);
}

}  // namespace lx
