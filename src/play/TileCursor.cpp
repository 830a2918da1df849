#include "play/TileCursor.h"

#include <algorithm>
#include <cmath>

#include <utility>

#include "board/MTile.h"
#include "engine/FocusRing.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace {

bool isFree(const MTile* tile) {
    return tile != nullptr && tile->active && !tile->destroyed && tile->getBody() != nullptr;
}

lx::Vec2 centreOf(const MTile* tile) {
    const lx::Rect box = tile->getBody()->getBoundingBox();
    return lx::Vec2(box.getMidX(), box.getMidY());
}

// Tiles whose scores differ by less than this share a place: the higher layer wins.
constexpr float kSamePlace = 8.0f;

bool better(float score, int layer, float bestScore, int bestLayer) {
    if (std::abs(score - bestScore) < kSamePlace) {
        return layer > bestLayer;
    }
    return score < bestScore;
}

}  // namespace

TileCursor::TileCursor() = default;

TileCursor::~TileCursor() {
    hide();
}

void TileCursor::attach(lx::Node* boardNode, Tiles boardTiles) {
    hide();
    board = boardNode;
    tiles = std::move(boardTiles);
}

const std::vector<lx::RefPtr<MTile>>& TileCursor::allTiles() const {
    static const std::vector<lx::RefPtr<MTile>> none;
    return tiles.all ? tiles.all() : none;
}

// The body's upper left part, one grid step each way; the rest of the body is its side and
// shadow, which the ring leaves to the neighbours.
lx::Rect TileCursor::faceAreaOf(const MTile* tile) const {
    const lx::Sprite* body = tile->getBody();
    const float top = body->getContentSize().height;
    const lx::Mat4 toBoard = body->getNodeToParentTransform();
    const lx::Vec2 a = toBoard.transformPoint(lx::Vec2(0.0f, top - tiles.faceSize.height));
    const lx::Vec2 b = toBoard.transformPoint(lx::Vec2(tiles.faceSize.width, top));
    return lx::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void TileCursor::move(const lx::Vec2& direction) {
    if (!isShown()) {
        MTile* selected = tiles.firstSelected ? tiles.firstSelected() : nullptr;
        const lx::Size size = board != nullptr ? board->getContentSize() : lx::Size::ZERO;
        showOn(isFree(selected) ? selected : nearestFreeTo(lx::Vec2(size.width * 0.5f, size.height * 0.5f)));
        return;
    }
    if (MTile* next = nearestFreeToward(tile.get(), direction)) {
        showOn(next);
    }
}

void TileCursor::take() {
    update();
    if (!isShown()) {
        move(lx::Vec2::ZERO);
        return;
    }
    // A free tile has nothing over its middle, so the tap's hit test finds this very tile.
    if (tiles.tap) {
        tiles.tap(centreOf(tile.get()));
    }
    update();
}

void TileCursor::hide() {
    tile.reset();
    if (ring) {
        ring->removeFromParent();
    }
}

void TileCursor::conceal(bool hidden) {
    concealed = hidden;
    if (ring) {
        ring->setVisible(!hidden);
    }
}

void TileCursor::update() {
    if (!isShown() || isFree(tile.get())) {
        if (isShown()) {
            ring->surround(faceAreaOf(tile.get()));  // the tile may have moved back home
        }
        return;
    }
    MTile* next = nearestFreeTo(tile->home);
    if (next == nullptr) {
        hide();
    } else {
        showOn(next);
    }
}

void TileCursor::showOn(MTile* target) {
    if (target == nullptr || board == nullptr) {
        hide();
        return;
    }
    tile = target;
    if (!ring) {
        ring = lx::FocusRing::create(lx::FocusRing::Style::Inset);
    }
    if (ring->getParent() != board) {
        ring->removeFromParent();
        board->addChild(ring.get(), lx::FocusRing::kZOrder);
    }
    ring->surround(faceAreaOf(target));
    ring->setVisible(!concealed);
}

MTile* TileCursor::nearestFreeTo(const lx::Vec2& point) const {
    MTile* best = nullptr;
    float bestScore = 0.0f;
    for (const lx::RefPtr<MTile>& candidate : allTiles()) {
        if (!isFree(candidate.get())) {
            continue;
        }
        const lx::Vec2 offset = centreOf(candidate.get()) - point;
        const float score = std::hypot(offset.x, offset.y);
        if (best == nullptr || better(score, candidate->z, bestScore, best->z)) {
            best = candidate.get();
            bestScore = score;
        }
    }
    return best;
}

// Distance along the arrow plus twice the distance across it, so that a tile straight ahead
// wins over a nearer one far to the side; tiles within the arrow's quarter come first.
MTile* TileCursor::nearestFreeToward(const MTile* from, const lx::Vec2& direction) const {
    const lx::Vec2 start = centreOf(from);
    MTile* best = nullptr;
    bool bestInQuarter = false;
    float bestScore = 0.0f;
    for (const lx::RefPtr<MTile>& candidate : allTiles()) {
        if (candidate.get() == from || !isFree(candidate.get())) {
            continue;
        }
        const lx::Vec2 offset = centreOf(candidate.get()) - start;
        const float along = offset.x * direction.x + offset.y * direction.y;
        const float across = std::abs(offset.x * direction.y - offset.y * direction.x);
        if (along <= kSamePlace) {
            continue;
        }
        const bool inQuarter = across <= along;
        const float score = along + 2.0f * across;
        if (best == nullptr || (inQuarter && !bestInQuarter) ||
            (inQuarter == bestInQuarter && better(score, candidate->z, bestScore, best->z))) {
            best = candidate.get();
            bestScore = score;
            bestInQuarter = inQuarter;
        }
    }
    return best;
}
