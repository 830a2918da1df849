/*
 * Opens the level selection over a plain scene and turns its callbacks into counters and times
 * that a test can read. The constructor's order matters: progress is loaded and prepared, the play
 * maker is installed, and only then is the dialog built, shown and given one second of virtual
 * time. The play maker belongs to SceneRouter as a whole and captures this object, so the
 * destructor clears it again.
 */
#include "SelectGameWorld.h"

#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "progress/GameInfo.h"
#include "ui/PlaySetup.h"
#include "ui/SceneRouter.h"

SelectGameWorld::SelectGameWorld(const std::function<void(GameInfo&)>& prepare, const lx::Size& frame) : world(frame) {
    // A fresh install has no progress file to read; that line is not the dialog's.
    world.info();
    harness().clearLog();
    if (prepare) {
        prepare(world.info());
    }
    SceneRouter::setPlayMaker([this](const PlaySetup& setup) {
        ++playScenes;
        playLevel = setup.level;
        lx::Scene* scene = lx::Scene::create();
        scene->setName("PlayStandIn");
        return scene;
    });
    dialog_ = SelectGameDialog::create();
    dialog_->openShop = [this](bool markCoins) {
        ++shopOpenings;
        shopForCoins = markCoins;
        shopOpenedAt = harness().now();
    };
    world.scene()->addChild(dialog_);
    dialog_->show([this] {
        ++closings;
        closedAt = harness().now();
    });
    // The board has dropped in and come to rest.
    harness().advance(1.0f);
}

SelectGameWorld::~SelectGameWorld() {
    SceneRouter::setPlayMaker(nullptr);
}

lx::Vec2 SelectGameWorld::centreOf(const lx::Node* node) {
    return lx::TestHarness::screenCenterOf(node);
}

void SelectGameWorld::tap(const lx::Node* node) {
    harness().tap(centreOf(node));
}

void SelectGameWorld::swipe(const lx::Vec2& from, const lx::Vec2& to, int steps) {
    harness().touchDown(from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
        // Counting from 1 makes the last move land exactly on `to`: 0 to 100 in 4 steps moves to
        // 25, 50, 75 and 100.
        const lx::Vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        harness().touchMove(at.x, at.y);
    }
    harness().touchUp(to.x, to.y);
}

bool SelectGameWorld::showsFrame(const lx::Sprite* sprite, const std::string& frame) {
    return sprite->getSpriteFrame() == lx::SpriteFrameCache::getInstance()->findSpriteFrame(frame);
}

GameInfo& SelectGameWorld::reloadedInfo() {
    GameInfo::destroyInstance();
    return *GameInfo::getInstance();
}
