/*
 * Covers the screen with a dimmed layer that lists the entries it is given and removes itself on a
 * tap or the back action. init sets up the layer first, because the rows are placed by its content
 * size, and adds the input handling last. The touch listener is registered with the dispatcher and
 * is not a child, so the destructor has to take it out again.
 */
#include "services/LeaderboardOverlay.h"

#include <ctime>
#include <string>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/MenuFocus.h"
#include "i18n/TranslatedLabel.h"

namespace {

const lx::Color4B kDim(0, 0, 0, 200);
const lx::Color4B kSand(247, 212, 148, 255);
const lx::Color4B kBrown(107, 46, 2, 255);

// The day in the local time zone, or an empty string when the time cannot be converted. With a
// four-digit year the text takes ten characters plus the closing null.
std::string dayOf(int64_t seconds) {
    const std::time_t when = static_cast<std::time_t>(seconds);
    std::tm parts{};
    char text[16] = "";
    if (localtime_r(&when, &parts) != nullptr) {
        std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    }
    return text;
}

}  // namespace

LeaderboardOverlay* LeaderboardOverlay::create(const std::vector<LeaderboardTable::Entry>& entries) {
    return lx::create<LeaderboardOverlay>(entries);
}

LeaderboardOverlay::~LeaderboardOverlay() {
    // Empty when init stopped before creating it.
    if (touchListener) {
        lx::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener.get());
    }
}

bool LeaderboardOverlay::init(const std::vector<LeaderboardTable::Entry>& entries) {
    const lx::Size visible = lx::Director::getInstance()->getVisibleSize();
    if (!lx::LayerColor::initWithColor(kDim, visible.width, visible.height)) {
        return false;
    }
    setName(kNodeName);
    lx::Label* title = TranslatedLabel::createWithText("Leaderboard", 110.0f);
    title->setTextColor(kSand);
    title->enableOutline(kBrown, 10.0f);
    title->setPosition(visible.width * 0.5f, visible.height * 0.85f);
    addChild(title);
    addRows(entries);
    lx::Label* closeHint = TranslatedLabel::createWithText("Tap anywhere to close", 54.0f);
    closeHint->setOpacity(180);
    closeHint->setPosition(visible.width * 0.5f, visible.height * 0.08f);
    addChild(closeHint);

    touchListener = lx::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    // Claiming the touch brings its end to this listener too, so closing waits for the release.
    touchListener->onTouchBegan = [](lx::Touch*, lx::Event*) { return true; };
    touchListener->onTouchEnded = [this](lx::Touch*, lx::Event*) { removeFromParent(); };
    lx::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touchListener.get(), -100);
    // Escape closes it as a tap does; Enter and the arrows do not reach the menu below.
    lx::MenuFocus* keys = lx::MenuFocus::create();
    keys->setBackAction([this] { removeFromParent(); });
    addChild(keys);
    return true;
}

void LeaderboardOverlay::addRows(const std::vector<LeaderboardTable::Entry>& entries) {
    const lx::Size size = getContentSize();
    if (entries.empty()) {
        lx::Label* none = TranslatedLabel::createWithText("No scores yet", 70.0f);
        none->setPosition(size.width * 0.5f, size.height * 0.6f);
        addChild(none);
        return;
    }
    const float rowHeight = size.height * 0.065f;
    // Ranks follow the order of the entries; nothing is sorted here.
    for (size_t rank = 0; rank < entries.size(); ++rank) {
        // Rows go down from 0.74 of the height in steps of 0.065: the tenth is at 0.74 - 9 * 0.065
        // = 0.155, above the closing hint at 0.08. The number of rows is whatever the caller
        // passes.
        const float y = size.height * 0.74f - rowHeight * static_cast<float>(rank);
        const std::string texts[] = {std::to_string(rank + 1) + ".", std::to_string(entries[rank].score),
                                     dayOf(entries[rank].postedAt)};
        const float columns[] = {0.3f, 0.48f, 0.68f};
        for (int column = 0; column < 3; ++column) {
            lx::Label* cell = TranslatedLabel::createWithText(texts[column], 64.0f);
            cell->setPosition(size.width * columns[column], y);
            addChild(cell);
        }
    }
}
