/*
 * Builds a full-screen layer listing the entries handed to it, and takes itself off the scene on a
 * tap or the back key. init sets up the base layer first, because addRows lays its labels out from
 * the content size. Scores and days are turned into label text once, during init, so totals posted
 * later do not show on an open overlay. The touch listener is registered with the dispatcher apart
 * from the node, which is why the destructor has to take it out again.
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
constexpr int kColumns = 3;
constexpr float kColumnX[kColumns] = {0.3f, 0.48f, 0.68f};  // rank, score, day: of the width
constexpr float kHeadingWidth = 0.17f;                      // a heading stays within its column

// Gives the day in the machine's local time zone, or an empty text when the time cannot be
// converted. A four-digit year needs ten characters and the terminator, which fit the buffer.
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
    // The handler holds a bare pointer to this layer, so it must not outlive it. The listener is
    // still null when init stopped early.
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
    lx::Label* title = TranslatedLabel::create("lb_title");
    title->setTextColor(kSand);
    title->enableOutline(kBrown, 10.0f);
    title->setPosition(visible.width * 0.5f, visible.height * 0.85f);
    addChild(title);
    addRows(entries);
    lx::Label* closeHint = TranslatedLabel::create("lb_close");
    closeHint->setOpacity(180);
    closeHint->setPosition(visible.width * 0.5f, visible.height * 0.08f);
    addChild(closeHint);

    touchListener = lx::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    // Answering true claims the touch, which is what lets onTouchEnded run and close the layer
    // when the finger lifts.
    touchListener->onTouchBegan = [](lx::Touch*, lx::Event*) { return true; };
    // Removal can destroy this layer, so nothing may use it afterwards.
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
    // With no entries the message stands alone, without headings.
    if (entries.empty()) {
        lx::Label* none = TranslatedLabel::create("lb_none");
        none->setPosition(size.width * 0.5f, size.height * 0.6f);
        addChild(none);
        return;
    }
    // Ten rows under the headings keep clear of the closing line at the foot.
    const float rowHeight = size.height * 0.058f;
    const float top = size.height * 0.76f;
    // The columns say what their numbers are: the rank needs no word, the score and the day do.
    for (int column = 1; column < kColumns; ++column) {
        lx::Label* heading = TranslatedLabel::create(column == 1 ? "lb_score" : "lb_date");
        heading->setTextColor(kSand);
        heading->setMaxWidth(size.width * kHeadingWidth);
        heading->setPosition(size.width * kColumnX[column], top);
        addChild(heading);
    }
    for (size_t rank = 0; rank < entries.size(); ++rank) {
        // Row 0 lies one row height below the headings; the tenth is at 0.76 - 10 * 0.058 = 0.18
        // of the height, above the closing line at 0.08.
        const float y = top - rowHeight * static_cast<float>(rank + 1);
        // The order must match kColumnX: rank, score, day.
        const std::string texts[] = {std::to_string(rank + 1) + ".", std::to_string(entries[rank].score),
                                     dayOf(entries[rank].postedAt)};
        for (int column = 0; column < kColumns; ++column) {
            lx::Label* cell = TranslatedLabel::createWithText(texts[column], 64.0f);
            cell->setPosition(size.width * kColumnX[column], y);
            addChild(cell);
        }
    }
}
