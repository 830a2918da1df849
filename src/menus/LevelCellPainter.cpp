/*
 * Composes a level cell as a temporary card sprite with child nodes, then flattens it into one
 * texture. Both paint methods start from createCard, add a miniature, texts or badges placed as
 * fractions of the card's size, and finish in render, which empties the card again. Stored
 * progress comes from GameInfo: lookOf turns it into a look, and the caller passes a look back to
 * paint, so a cell can also be painted in a state the caller chooses.
 */
#include "menus/LevelCellPainter.h"

#include <algorithm>
#include <string>

#include "board/MTilesManager.h"
#include "common/LevelId.h"
#include "common/Utils.h"
#include "engine/Color.h"
#include "engine/Label.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"
#include "i18n/I18n.h"
#include "i18n/TranslatedLabel.h"
#include "progress/GameInfo.h"

namespace {

// Star badge frames are named by number from 0 up to this one.
constexpr int kMaxStars = 3;
// The own layouts' texts: the title over the miniature, the reason a file cannot be played.
constexpr float kTextWidth = 0.8f;
constexpr float kTitleSize = 28.0f;
constexpr float kReasonSize = 22.0f;
const lx::Color4B kCellText(107, 46, 2, 255);
// On a darkened card.
const lx::Color4B kDarkCellText(247, 212, 148, 255);
// The line over the reason a file cannot be played.
constexpr const char* kBrokenKey = "sgame_mine_broken";

lx::Color3B closedTint() {
    return lx::Color3B(LevelCellPainter::kClosedTint[0], LevelCellPainter::kClosedTint[1],
                       LevelCellPainter::kClosedTint[2]);
}

// Complexity 1 and level 4 give "level_1_4".
std::string levelName(int complexity, int level) {
    return "level_" + Utils::intToStr(complexity) + "_" + Utils::intToStr(level);
}

lx::Sprite* createCard() {
    lx::Sprite* cell = lx::Sprite::createWithSpriteFrameName("sgame_tile.png");
    // With its bottom left corner at the origin the card covers the render texture exactly;
    // anchored at its middle, three quarters of it would fall outside.
    cell->setAnchorPoint(lx::Vec2::ANCHOR_BOTTOM_LEFT);
    return cell;
}

void darken(lx::Sprite* cell) {
    cell->setColor(closedTint());
}

void addBadge(lx::Sprite* cell, const std::string& frame, float x, float y) {
    lx::Sprite* badge = lx::Sprite::createWithSpriteFrameName(frame);
    const lx::Size& size = cell->getContentSize();
    badge->setPosition(size.width * x, size.height * y);
    cell->addChild(badge);
}

void addStars(lx::Sprite* cell, int stars) {
    // Clamped because the number becomes part of a frame name: a stored 5 shows the badge of 3.
    addBadge(cell, "sgame_star" + Utils::intToStr(std::clamp(stars, 0, kMaxStars)) + ".png", 0.5f, 0.15f);
}

// A text of the cell's own in the language's font, no wider than the card's face.
void addText(lx::Sprite* cell, const std::string& text, float fontSize, float y, float height,
             const lx::Color4B& colour = kCellText) {
    const lx::Size& size = cell->getContentSize();
    lx::Label* label = TranslatedLabel::createWithText(text, fontSize);
    label->setDimensions(size.width * kTextWidth, size.height * height);
    label->setAlignment(lx::TextHAlignment::CENTER, lx::TextVAlignment::CENTER);
    label->setTextColor(colour);
    label->setPosition(size.width * 0.5f, size.height * y);
    cell->addChild(label);
}

// Draws the card with its children into a texture of its own, then drops the children.
lx::RefPtr<lx::Texture2D> render(lx::Sprite* cell) {
    const lx::Size& size = cell->getContentSize();
    // The sides are cut to whole numbers, and at least 1 keeps a card with no size from asking for
    // an empty texture.
    lx::RenderTexture* target = lx::RenderTexture::create(std::max(1, static_cast<int>(size.width)),
                                                          std::max(1, static_cast<int>(size.height)));
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(cell);
    target->end();
    cell->removeAllChildren();
    // The returned reference holds the texture, so the picture does not depend on the render
    // target staying alive.
    return lx::RefPtr<lx::Texture2D>(target->getTexture());
}

}  // namespace

LevelCellPainter::Look LevelCellPainter::lookOf(int complexity, int level) {
    const GameInfo* info = GameInfo::getInstance();
    // Tested before the best time, so a level that is not bought is Closed even if a time is
    // stored for it.
    if (!info->isLevelBought(complexity, level)) {
        return Look::Closed;
    }
    return info->getLevelBestTime(complexity, level) > 0 ? Look::Finished : Look::Open;
}

void LevelCellPainter::measurePreview(int complexity, int level) {
    measurePreview(levelName(complexity, level));
}

void LevelCellPainter::measurePreview(const std::string& layoutName) {
    lx::Sprite* cell = lx::Sprite::createWithSpriteFrameName("sgame_tile.png");
    // Called for what it measures; this card is not drawn, it only serves as the miniature's
    // parent.
    MTilesManager::getInstance()->createPreview(layoutName, cell);
    cell->removeAllChildren();
}

lx::RefPtr<lx::Texture2D> LevelCellPainter::paint(int complexity, int level, Look look) {
    lx::Sprite* cell = createCard();
    lx::Node* preview = MTilesManager::getInstance()->createPreview(levelName(complexity, level), cell);
    if (look == Look::Finished) {
        addStars(cell, GameInfo::getInstance()->getLevelStars(complexity, level));
    } else if (look == Look::Closed) {
        addBadge(cell, "sgame_price.png", 0.5f, 0.68f);
        darken(cell);
        // The tint goes to the card and to each direct child of the miniature, one by one; the
        // price badge is given none.
        for (lx::Node* tile : preview->getChildren()) {
            tile->setColor(closedTint());
        }
    }
    return render(cell);
}

lx::RefPtr<lx::Texture2D> LevelCellPainter::paintMyLayout(const MyLayoutFile& file) {
    lx::Sprite* cell = createCard();
    // Leaves before createPreview, so a file that is not playable is not handed to the board's
    // reader. Around their centres the three texts take the heights 0.80 to 0.92, 0.58 to 0.78 and
    // 0.15 to 0.57 of the card, so they do not overlap.
    if (!file.playable()) {
        darken(cell);
        addText(cell, file.title, kTitleSize, 0.86f, 0.12f, kDarkCellText);
        addText(cell, I18n::getInstance()->getTranslate(kBrokenKey), kTitleSize, 0.68f, 0.2f, kDarkCellText);
        addText(cell, file.problem, kReasonSize, 0.36f, 0.42f, kDarkCellText);
        return render(cell);
    }
    addText(cell, file.title, kTitleSize, 0.86f, 0.12f);
    lx::Node* preview =
        MTilesManager::getInstance()->createPreview(LevelId::layoutFile(file.path, 0).layoutName(), cell);
    // The title takes the card's top: the miniature sits a little lower.
    preview->setPositionY(preview->getPositionY() - 0.04f * cell->getContentSize().height);
    // The result is looked up by file name and digest together. No result, or a best time of 0,
    // leaves the card without stars.
    const OwnLayoutResult* result = GameInfo::getInstance()->ownLayoutResults().find(file.fileName, file.digest);
    if (result != nullptr && result->bestTime > 0) {
        addStars(cell, result->stars);
    }
    return render(cell);
}
