/*
 * Builds a cell as a temporary tree of sprites, renders that tree once into a texture and then
 * empties it. lookOf reads the bought state and the best time from GameInfo, and paint picks its
 * badge and tint by that look. The miniature is requested from MTilesManager under the name
 * levelName builds.
 */
#include "menus/LevelCellPainter.h"

#include <algorithm>
#include <string>

#include "board/MTilesManager.h"
#include "common/Utils.h"
#include "engine/Color.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"
#include "progress/GameInfo.h"

namespace {

constexpr int kMaxStars = 3;

lx::Color3B closedTint() {
    return lx::Color3B(LevelCellPainter::kClosedTint[0], LevelCellPainter::kClosedTint[1],
                       LevelCellPainter::kClosedTint[2]);
}

std::string levelName(int complexity, int level) {
    return "level_" + Utils::intToStr(complexity) + "_" + Utils::intToStr(level);
}

void addBadge(lx::Sprite* cell, const std::string& frame, float x, float y) {
    lx::Sprite* badge = lx::Sprite::createWithSpriteFrameName(frame);
    const lx::Size& size = cell->getContentSize();
    badge->setPosition(size.width * x, size.height * y);
    cell->addChild(badge);
}

}  // namespace

LevelCellPainter::Look LevelCellPainter::lookOf(int complexity, int level) {
    const GameInfo* info = GameInfo::getInstance();
    // Bought is checked first, so a closed level stays Closed even with a best time stored; a time
    // of 0 counts as not finished.
    if (!info->isLevelBought(complexity, level)) {
        return Look::Closed;
    }
    return info->getLevelBestTime(complexity, level) > 0 ? Look::Finished : Look::Open;
}

void LevelCellPainter::measurePreview(int complexity, int level) {
    lx::Sprite* cell = lx::Sprite::createWithSpriteFrameName("sgame_tile.png");
    MTilesManager::getInstance()->createPreview(levelName(complexity, level), cell);
    cell->removeAllChildren();
}

lx::RefPtr<lx::Texture2D> LevelCellPainter::paint(int complexity, int level, Look look) {
    lx::Sprite* cell = lx::Sprite::createWithSpriteFrameName("sgame_tile.png");
    // Anchored at its bottom left, the cell fills the target from (0, 0); a centred anchor would
    // leave part of it outside.
    cell->setAnchorPoint(lx::Vec2::ANCHOR_BOTTOM_LEFT);
    lx::Node* preview = MTilesManager::getInstance()->createPreview(levelName(complexity, level), cell);
    if (look == Look::Finished) {
        // The count becomes part of a frame name, so it is held to 0..3: a stored 5 gives
        // sgame_star3.png.
        const int stars = std::clamp(GameInfo::getInstance()->getLevelStars(complexity, level), 0, kMaxStars);
        addBadge(cell, "sgame_star" + Utils::intToStr(stars) + ".png", 0.5f, 0.15f);
    } else if (look == Look::Closed) {
        addBadge(cell, "sgame_price.png", 0.5f, 0.68f);
        cell->setColor(closedTint());
        for (lx::Node* tile : preview->getChildren()) {
            tile->setColor(closedTint());
        }
    }
    const lx::Size& size = cell->getContentSize();
    // A side shorter than 1 would truncate to 0, so each is raised to at least 1.
    lx::RenderTexture* target = lx::RenderTexture::create(std::max(1, static_cast<int>(size.width)),
                                                          std::max(1, static_cast<int>(size.height)));
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(cell);
    target->end();
    cell->removeAllChildren();
    return lx::RefPtr<lx::Texture2D>(target->getTexture());
}
