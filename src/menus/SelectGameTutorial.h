#pragma once

#include <functional>
#include <vector>

#include "engine/EventListener.h"
#include "engine/Geometry.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"

// The first-run guide of the level selection: the dragon slides in with a speech bubble, a
// circle points in turn at the places given, and each tap shows the next message; after the
// last message the dragon and the circle slide away and `finished` runs. While it runs, Enter and
// Space go on as a tap does, and Escape is kept from the buttons (the close button is hidden).
class SelectGameTutorial : public lx::Node {
public:
    // Messages shown, one per place the circle visits: the coins, the level table, the own
    // layouts' tab, the tile sets and play.
    static constexpr int kSteps = 5;

    // The dragon goes on this node (a child of the dialog), the circle on `board`, whose
    // width W sets where the dragon comes from; `points` are the circle's places on the board.
    static SelectGameTutorial* create(lx::Node* board, const std::vector<lx::Vec2>& points,
                                      const std::function<void()>& finished);
    using lx::Node::init;
    bool init(lx::Node* board, const std::vector<lx::Vec2>& points, const std::function<void()>& finished);

    // A tap while the tutorial runs: shows the next message, or ends the tutorial after the
    // last. False, with nothing changed, while the circle is still moving or after the end.
    bool advance();

    void onEnter() override;

    bool isOn() const { return on; }
    int getStep() const { return step; }
    lx::Node* getCharacter() const { return character; }
    lx::Sprite* getCircle() const { return circle; }
    lx::Label* getLabel() const { return label; }

private:
    void createCharacter();
    void createBubble();
    // Both slide off the board's left side and stay there.
    void leave();

    lx::RefPtr<lx::EventListenerKeyboard> keyListener;
    lx::Size boardSize;
    std::vector<lx::Vec2> points;
    std::function<void()> finished;
    int step = 0;
    bool on = true;
    lx::Node* character = nullptr;
    lx::Sprite* circle = nullptr;
    lx::Label* label = nullptr;
};
