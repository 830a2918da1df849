#include "play/BoardCamera.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Node.h"
#include "engine/Touch.h"

namespace {

constexpr float kPinchFactor = 0.0015f;       // scale change per point of finger spread
constexpr float kStepSpread = 40.0f;          // finger spread one wheel notch or key press stands for
constexpr float kBoardShareOfWidth = 0.80f;   // whole tiles stay clear of the thermometer
constexpr float kBoardShareOfHeight = 0.82f;  // and inside the play area below the header

float distance(const lx::Vec2& a, const lx::Vec2& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Where the centre of a board `span` long may go on an axis the screen shows `visible` of: a
// board shorter than the screen keeps kShareInView of itself in view, a longer one covers
// kShareInView of the screen.
std::pair<float, float> centreRange(float span, float visible) {
    const float out = 1.0f - BoardCamera::kShareInView;
    const float low = std::min(span * (0.5f - out), visible * BoardCamera::kShareInView - span * 0.5f);
    const float high = std::max(visible - span * (0.5f - out), visible * out + span * 0.5f);
    return {low, high};
}

}  // namespace

void BoardCamera::attach(lx::Node* boardNode, const lx::Size& visible, float contentScale) {
    board = boardNode;
    visibleSize = visible;
    tapSlop = kTapSlop * contentScale;
}

float BoardCamera::minScale() const {
    return previewScale ? std::min(previewScale(), kMinZoomFloor) : kMinZoomFloor;
}

// The board's fit spans the tile centres only, so a small layout (a few columns and rows) comes
// out so large that its outer tiles hang off the screen and under the thermometer and the hint
// button. Such a board is shrunk until whole tiles fit; a large layout keeps its fit.
void BoardCamera::fitWholeTiles(const lx::Size& tileSize, float playHeight) {
    const lx::Size span(board->getContentSize().width + tileSize.width,
                        board->getContentSize().height + tileSize.height);
    const float widthFit = visibleSize.width * kBoardShareOfWidth / span.width;
    const float heightFit = playHeight * kBoardShareOfHeight / span.height;
    board->setScale(std::min({board->getScale(), widthFit, heightFit}));
}

void BoardCamera::touchesBegan(const std::vector<lx::Touch*>& touches) {
    if (touches.size() == 1) {
        touchStart = touches.front()->getLocation();
        tapPending = true;
    }
}

void BoardCamera::touchesMoved(const std::vector<lx::Touch*>& touches) {
    if (touches.size() == 1) {
        const lx::Touch* touch = touches.front();
        const float travelled = std::trunc(distance(touchStart, touch->getLocation()));
        if (travelled > tapSlop) {
            pan(touch->getDelta());
            tapPending = false;
        }
    } else if (touches.size() == 2) {
        const float before = distance(touches[0]->getPreviousLocation(), touches[1]->getPreviousLocation());
        const float now = distance(touches[0]->getLocation(), touches[1]->getLocation());
        zoom((now - before) * kPinchFactor);
    }
}

std::optional<lx::Vec2> BoardCamera::touchesEnded(const std::vector<lx::Touch*>& touches) {
    if (touches.size() != 1 || !tapPending) {
        return std::nullopt;
    }
    tapPending = false;
    return board->convertToNodeSpace(touches.front()->getLocation());
}

void BoardCamera::zoomBySteps(float steps) {
    zoom(steps * kStepSpread * kPinchFactor);
}

void BoardCamera::rememberHome() {
    homePosition = board->getPosition();
    homeScale = board->getScale();
}

void BoardCamera::recentre() {
    board->setPosition(homePosition);
    board->setScale(homeScale);
}

void BoardCamera::backgroundTapped(double seconds) {
    if (lastBackgroundTap && seconds - *lastBackgroundTap <= kDoubleTapSeconds) {
        lastBackgroundTap.reset();
        recentre();
        return;
    }
    lastBackgroundTap = seconds;
}

bool BoardCamera::showsOnScreen(const lx::Vec2& boardPoint) const {
    const lx::Vec2 onScreen = board->convertToWorldSpace(boardPoint);
    return lx::Rect(0.0f, 0.0f, visibleSize.width, visibleSize.height).containsPoint(onScreen);
}

void BoardCamera::zoom(float scaleChange) {
    board->setScale(std::clamp(board->getScale() + scaleChange, minScale(), kMaxScale));
    keepInView();
}

void BoardCamera::pan(const lx::Vec2& delta) {
    board->setPosition(board->getPosition() + delta);
    keepInView();
}

void BoardCamera::keepInView() {
    const lx::Size span = board->getContentSize() * board->getScale();
    const auto [left, right] = centreRange(span.width, visibleSize.width);
    const auto [bottom, top] = centreRange(span.height, visibleSize.height);
    board->setPosition(std::clamp(board->getPositionX(), left, right), std::clamp(board->getPositionY(), bottom, top));
}
