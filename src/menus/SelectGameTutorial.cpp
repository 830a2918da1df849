/*
 * Steps a guide through its messages with one counter, `step`, which picks both the translated
 * text and the circle's place. init() builds the dragon, then the bubble that hangs on it, then
 * the circle; onEnter() hooks up the keys. Taps and keys both go through advance(), which past the
 * last step clears `on`, sends both figures away and calls `finished`.
 */
#include "menus/SelectGameTutorial.h"

#include "common/Utils.h"
#include "dialogs/BaseDialog.h"
#include "engine/Director.h"
#include "engine/EaseActions.h"
#include "engine/EventDispatcher.h"
#include "engine/IntervalActions.h"
#include "engine/SkeletonNode.h"
#include "i18n/I18n.h"
#include "i18n/TranslatedLabel.h"

namespace {

// The first message's key gives every message its font size and vertical place.
constexpr const char* kFirstMessage = "tutorial_msg0";
constexpr float kCircleSeconds = 0.3f;
constexpr float kArriveSeconds = 0.5f;
// Where the dragon waits off the board, as a multiple of the board's width.
constexpr float kOffBoardX = -2.0f;

}  // namespace

SelectGameTutorial* SelectGameTutorial::create(lx::Node* board, const std::vector<lx::Vec2>& points,
                                               const std::function<void()>& finished) {
    return lx::create<SelectGameTutorial>(board, points, finished);
}

bool SelectGameTutorial::init(lx::Node* board, const std::vector<lx::Vec2>& circlePoints,
                              const std::function<void()>& whenFinished) {
    // advance() indexes `points` by step without checking again, so a list shorter than kSteps has
    // to fail here.
    if (!Node::init() || board == nullptr || circlePoints.size() < static_cast<size_t>(kSteps)) {
        return false;
    }
    boardSize = board->getContentSize();
    points = circlePoints;
    finished = whenFinished;
    createCharacter();
    createBubble();
    // The circle is a child of the board, not of this node, so its places are in the board's
    // coordinates.
    circle = lx::Sprite::createWithSpriteFrameName("tutorial_circle.png");
    circle->setPosition(points[0]);
    board->addChild(circle);
    keyListener = lx::EventListenerKeyboard::create();
    keyListener->onKeyPressed = [this](lx::KeyCode code, lx::Event* event) {
        if (!on) {
            return;
        }
        // The key is swallowed even when advance() refuses it because the circle is still moving;
        // otherwise that press would go on to the buttons.
        if (code == lx::KeyCode::Enter || code == lx::KeyCode::Space) {
            advance();
            event->stopPropagation();
        } else if (code == lx::KeyCode::Back) {
            event->stopPropagation();
        }
    };
    return true;
}

void SelectGameTutorial::onEnter() {
    Node::onEnter();
    // A node can enter the scene more than once, and the listener must not be added twice.
    if (!keyListener->isRegistered()) {
        lx::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener.get(),
                                                                                                  this);
    }
}

void SelectGameTutorial::createCharacter() {
    auto* dragon = lx::SkeletonNode::create("Skeleton.csb");
    dragon->setPosition(kOffBoardX * boardSize.width, 0.15f * boardSize.height);
    addChild(dragon);
    // On a board 1000 wide the dragon slides from x = -2000 to 220 at an unchanged height.
    dragon->runAction(lx::MoveTo::create(kArriveSeconds, lx::Vec2(0.22f * boardSize.width, 0.15f * boardSize.height)));
    dragon->playLoop();
    character = dragon;
}

void SelectGameTutorial::createBubble() {
    lx::Sprite* bubble = lx::Sprite::createWithSpriteFrameName("tutorial_msg.png");
    // A negative anchor puts the bubble's lower left corner up and to the right of the dragon's
    // origin, by 0.15 of its width and half its height.
    bubble->setAnchorPoint(lx::Vec2(-0.15f, -0.5f));
    bubble->setOpacity(200);
    character->addChild(bubble);
    const lx::Size bubbleSize = bubble->getContentSize();
    label = TranslatedLabel::create(kFirstMessage, bubbleSize * 0.8f, lx::TextHAlignment::CENTER,
                                    lx::TextVAlignment::CENTER);
    BaseDialog::styleBoardText(label, 5.0f);
    label->setPosition(0.5f * bubbleSize.width, bubbleSize.height * I18n::getInstance()->getFontDY(kFirstMessage));
    bubble->addChild(label);
}

bool SelectGameTutorial::advance() {
    // Only the circle's move holds a tap back; the dragon may still be sliding in.
    if (!on || circle->getNumberOfRunningActions() > 0) {
        return false;
    }
    ++step;
    // Taps one to three show messages 1 to 3 and move the circle to the same index; the fourth
    // makes `step` 4 and ends the guide.
    if (step < kSteps) {
        label->setString(I18n::getInstance()->getTranslate("tutorial_msg" + Utils::intToStr(step)));
        circle->runAction(lx::MoveTo::create(kCircleSeconds, points[static_cast<size_t>(step)]));
        return true;
    }
    // Cleared first, so `finished` already sees isOn() as false; it runs while the slide out is
    // only starting.
    on = false;
    leave();
    if (finished) {
        finished();
    }
    return true;
}

void SelectGameTutorial::leave() {
    for (lx::Node* node : {character, static_cast<lx::Node*>(circle)}) {
        const lx::Vec2 away(kOffBoardX * boardSize.width, node->getPositionY());
        node->runAction(lx::EaseBackIn::create(lx::MoveTo::create(kCircleSeconds, away)));
    }
}
