/*
 * Turns a finished game's time into crowns, score and coins, builds the board that shows them, and
 * leads on to the next level, the main menu or a share. Building runs in a fixed order:
 * gradeGame() sets the time ratio, the grade limits and an own layout's earlier best time, and the
 * crowns, range marks, fill and time markers are drawn from these. The thermometer step can still
 * store a best time, so the progress is saved after it. Two flags set before init() decide which
 * results are kept and where the next button leads.
 */
#include "dialogs/EndLevelDialog.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/MLayoutFolder.h"
#include "common/Random.h"
#include "common/Utils.h"
#include "dialogs/EndLevelGrading.h"
#include "engine/AudioEngine.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/EaseActions.h"
#include "engine/EventDispatcher.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Touch.h"
#include "i18n/I18n.h"
#include "i18n/TranslatedLabel.h"
#include "progress/GameInfo.h"
#include "services/GameCenter.h"
#include "services/ServicePlugins.h"
#include "services/ServiceSettings.h"
#include "ui/AudioID.h"
#include "ui/MyMenuItem.h"
#include "ui/PlaySetup.h"
#include "ui/SceneRouter.h"

namespace {

// The tags are white and yellow: their texts are a deep blue and a slate grey, to be read.
const lx::Color4B kTimeText{14, 100, 140, 255};
const lx::Color4B kCaptionText{88, 88, 102, 255};
const lx::Color4B kTimeShadow{168, 227, 241, 255};
const lx::Size kShadowOffset{3.0f, -3.0f};
// The crowns and the praise under them stand this share of the board's width right of the
// middle: a time marker beside the bar at the crowns' height would otherwise cover the left crown.
constexpr float kCrownsShift = 0.05f;

lx::Label* makeTimeLabel(const std::string& text, float fontSize) {
    lx::Label* label = TranslatedLabel::createWithText(text, fontSize);
    label->setTextColor(kTimeText);
    label->enableShadow(kTimeShadow, kShadowOffset, 0.0f);
    return label;
}

lx::Sprite* addFrame(lx::Node* parent, const char* frame, const lx::Vec2& position) {
    lx::Sprite* sprite = lx::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

lx::Menu* addMenuOn(lx::Node* parent, MyMenuItem* item) {
    lx::Menu* menu = lx::Menu::create(item);
    // With the menu at the parent's origin, the item's position is in the parent's own
    // coordinates, which is why callers can place it by fractions of boardSize.
    menu->setPosition(lx::Vec2::ZERO);
    parent->addChild(menu);
    return menu;
}

}  // namespace

// The Facebook service was given this dialog as its listener and the touch lambda captures this,
// so both are unhooked before the object goes. touchListener is still null when the base class's
// init() failed.
EndLevelDialog::~EndLevelDialog() {
    ServicePlugins::facebook().removeListener();
    if (touchListener) {
        lx::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener.get());
    }
}

// The flag has to be set before init(), because init() already grades and records the game; with
// the default of true a trial would change the player's score and coins.
EndLevelDialog* EndLevelDialog::createForTrial() {
    auto* dialog = new EndLevelDialog();
    dialog->recordsProgress = false;
    return lx::initialized(dialog, dialog->init());
}

// Turning recordsProgress off leaves score, coins and level records alone, while recordsOwnLayout
// opens the separate results store. File name and digest together are the key there, so they must
// be set before init() looks up and records the result.
EndLevelDialog* EndLevelDialog::createForOwnLayout(const std::string& file, uint64_t digest) {
    auto* dialog = new EndLevelDialog();
    dialog->recordsProgress = false;
    dialog->recordsOwnLayout = true;
    dialog->ownLayoutFile = file;
    dialog->ownLayoutDigest = digest;
    return lx::initialized(dialog, dialog->init());
}

// Gives up when the base dialog or the close button can't be built. Both checks come before
// gradeGame(), so a dialog that failed here has recorded nothing.
bool EndLevelDialog::init() {
    if (!BaseDialog::init()) {
        return false;
    }
    boardSize = getContentSize();

    touchListener = lx::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](lx::Touch* touch, lx::Event* event) { return onTouchBegan(touch, event); };
    // Registered by priority and not by node, so the destructor removes it explicitly.
    lx::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touchListener.get(), 1);

    MyMenuItem* close = MyMenuItem::create(DialogBack, [this](lx::Ref* sender) { menuCallback(sender); });
    if (close == nullptr) {
        return false;
    }
    const lx::Size closeSize = close->getContentSize();
    close->setPosition(boardSize.width - closeSize.width * 0.9f, boardSize.height - closeSize.height * 0.72f);
    addMenuOn(board, close);
    enableKeys([this] { menuCallback(nullptr); });

    // Grading comes before the drawing: the range marks read gradeLimits and the fill reads
    // timeRatio, and both are zero until gradeGame() has run.
    const int stars = gradeGame();
    createEndLevelInterface();
    createStars(stars);
    createTemparature();

    GameInfo* info = GameInfo::getInstance();
    if (info->soundOn) {
        AudioID::win_music_id = lx::AudioEngine::play2d("win.mp3");
    }
    // Saved after the drawing steps because createTemparature() may have just set a new best time,
    // which an earlier save would miss. Own layouts have already been saved in gradeGame().
    if (recordsProgress) {
        info->saveToFile();
    }
    return true;
}

// A missing entry becomes 0, the same value a trial uses for having no best time.
int EndLevelDialog::bestOwnLayoutTime() const {
    const OwnLayoutResult* result = GameInfo::getInstance()->ownLayoutResults().find(ownLayoutFile, ownLayoutDigest);
    return result == nullptr ? 0 : static_cast<int>(result->bestTime);
}

// Takes time and target from GameInfo, fills the fields the drawing steps use, then records the
// result as the two flags allow. With a target of 100 s and a time of 60 s the score is 40, the
// ratio 0.6 and the result two crowns; a level of the lists then gains 40 points and two coins.
// Trials and own layouts return before the shared progress is touched.
int EndLevelDialog::gradeGame() {
    GameInfo* info = GameInfo::getInstance();
    gradeLimits = EndLevelGrading::gradeLimits;
    levelScore = EndLevelGrading::levelScore(info->targetTime, info->gameTime);
    ServicePlugins::facebook().setListener(this);
    timeRatio = EndLevelGrading::timeRatio(info->gameTime, info->targetTime);
    const int stars = EndLevelGrading::starsForRatio(timeRatio);
    if (recordsOwnLayout) {
        // Before the best-time marker reads it: this game's time may already be the best.
        ownLayoutBestBefore = bestOwnLayoutTime();
        // Written here, and only when record() returns true, because the save at the end of init()
        // is skipped for own layouts.
        if (info->ownLayoutResults().record(ownLayoutFile, ownLayoutDigest, info->gameTime, stars)) {
            info->saveOwnLayoutResults();
        }
    }
    if (!recordsProgress) {
        return stars;
    }
    info->addScore(levelScore);
    // Posted after addScore() so that the total sent includes this game.
    GameCenter::postScore(ServiceSettings::current().leaderboardId, info->score);
    ServicePlugins::rating().show(false);
    info->addCoins(stars);
    // Stored crowns only go up: a replay with the same number or fewer leaves them, although its
    // score and coins have been added above.
    if (info->getLevelStars(info->gameComplexity, info->level) < stars) {
        info->setLevelStars(info->gameComplexity, info->level, stars);
    }
    return stars;
}

// If either button can't be created, this step ends after the title and shareMenu stays null;
// init() still carries on, so the board can be closed as usual.
void EndLevelDialog::createEndLevelInterface() {
    addTitle("endlevel_tile", 1.2f);

    MyMenuItem* next = MyMenuItem::create(EndLevelNext, [this](lx::Ref* sender) { nextCallback(sender); });
    MyMenuItem* share = MyMenuItem::create(EndLevelShare, [this](lx::Ref* sender) { shareCallback(sender); });
    if (next == nullptr || share == nullptr) {
        return;
    }
    const lx::Size nextSize = next->getContentSize();
    next->setPosition(boardSize.width - nextSize.width * 0.8f, nextSize.height * 1.1f);
    // The height comes from the next button's size, not from share's own, so that both stand in
    // one row.
    share->setPosition(boardSize.width * 0.5f, nextSize.height * 1.1f);
    addMenuOn(board, next);
    shareMenu = addMenuOn(board, share);
    if (keyFocus != nullptr) {
        keyFocus->setDefaultItem(next);  // Enter goes on to the next level
    }
}

// Places three crowns whatever the result and lights those with an index below stars. With two
// stars, crowns 0 and 1 sparkle and crown 2 is grey; with none, all three are grey.
void EndLevelDialog::createStars(int stars) {
    struct Crown {
        float x;
        float y;
        float rotation;
        float scale;
    };
    static constexpr Crown kCrowns[] = {
        {0.36f, 0.62f, -10.0f, 0.846f}, {0.52f, 0.65f, 0.0f, 1.0f}, {0.68f, 0.62f, 10.0f, 0.846f}};
    for (int i = 0; i < 3; ++i) {
        const Crown& place = kCrowns[i];
        lx::Sprite* stencil = lx::Sprite::createWithSpriteFrameName("endlevel_korona.png");
        const lx::Size crownSize = stencil->getContentSize();
        // The clipping node's origin is the crown's centre, so the spark crosses its middle.
        lx::ClippingNode* clip = lx::ClippingNode::create(stencil);
        // Cuts the spark to the crown's outline; without a threshold the nearly transparent pixels
        // around it would count as part of the shape.
        clip->setAlphaThreshold(0.05f);
        clip->setContentSize(crownSize);
        clip->setAnchorPoint(lx::Vec2::ZERO);
        clip->setPosition(boardSize.width * (place.x + kCrownsShift), boardSize.height * place.y);
        clip->setRotation(place.rotation);
        clip->setScale(place.scale);
        board->addChild(clip);

        lx::Sprite* crown = addFrame(clip, "endlevel_korona.png", lx::Vec2::ZERO);
        // The spark's centre waits one crown width left of the middle, half a width beyond the
        // stencil's edge. On an unearned crown it stays there, as no action is started.
        lx::Sprite* spark = addFrame(clip, "spark.png", lx::Vec2(-crownSize.width, 0.0f));
        if (i >= stars) {
            crown->setColor(lx::Color3B(100, 100, 100));
            continue;
        }
        // One round takes 3 s: a 1 s sweep that slows towards the end, a 2 s pause, then a jump
        // back to the left. The jump is needed because MoveTo aims at a fixed point: without it
        // the second round would start at its goal and show no movement.
        spark->runAction(lx::RepeatForever::create(
            lx::Sequence::create(lx::EaseOut::create(lx::MoveTo::create(1.0f, lx::Vec2(crownSize.width, 0.0f)), 2.0f),
                                 lx::DelayTime::create(2.0f), lx::Place::create(lx::Vec2(-crownSize.width, 0.0f)))));
    }

    // The key joins the crown count and a random variant, for example endlevel_msg_2_1, so a
    // praise text has to exist for each count from 0 to 3 in each variant.
    const std::string key =
        "endlevel_msg_" + Utils::intToStr(stars) + "_" + Utils::intToStr(Random::getInstance().nextBelow(3));
    lx::Label* praise = TranslatedLabel::create(key, lx::Size::ZERO, lx::TextHAlignment::CENTER);
    praise->setTextColor(lx::Color4B(247, 212, 148, 255));
    praise->enableOutline(lx::Color4B::BLACK, 25.0f);
    praise->setMaxWidth(boardSize.width * 0.9f);
    // 0.52 is also the middle crown's x, and the same shift is added, so the praise stays centred
    // under it. The height is looked up by key and can differ from text to text.
    praise->setPosition(boardSize.width * (0.52f + kCrownsShift),
                        boardSize.height * I18n::getInstance()->getFontDY(key));
    board->addChild(praise);
}

// Builds the thermometer from back to front: fill, middle layer, then the front picture, whose box
// gives the scale for the marks. Markers become children of the thermometer, so they share its
// coordinates and its 1.3 scale.
void EndLevelDialog::createTemparature() {
    thermometer = lx::Sprite::createWithSpriteFrameName("temp_bg.png");
    thermometer->setScale(1.3f);
    thermometer->setPosition(thermometer->getContentSize().width * 2.5f, boardSize.height * 0.45f);
    board->addChild(thermometer);

    addThermometerFill();
    const lx::Size size = thermometer->getContentSize();
    addFrame(thermometer, "temp_mg1.png", lx::Vec2(size.width * 0.5f, size.height * 0.49f));
    const lx::Rect bar =
        addFrame(thermometer, "temp_fg.png", lx::Vec2(size.width * 0.485f, size.height * 0.49f))->getBoundingBox();
    addRangeMarkers(bar);

    GameInfo* info = GameInfo::getInstance();
    // A trial game has no best time of its own to stand against; an own layout has its own.
    const int stored = recordsOwnLayout  ? ownLayoutBestBefore
                       : recordsProgress ? info->getLevelBestTime(info->gameComplexity, info->level)
                                         : 0;
    int shownBest = stored;
    // A new best gets just the best marker, as both tags would show the same time. With 80 s
    // stored and 60 s played, one tag shows 60; with 50 s stored, this game's tag shows 60 and the
    // best tag 50. A trial has 0 stored, so its own time goes on the best tag, and nothing is
    // written. An own layout's time was recorded in gradeGame().
    if (EndLevelGrading::isNewBestTime(info->gameTime, stored)) {
        if (recordsProgress) {
            info->setLevelBestTime(info->gameComplexity, info->level, info->gameTime);
        }
        shownBest = info->gameTime;
    } else {
        scoreMarker = addTimeMarker(bar, "endlevel_bg.png", true, "endlevel_yourscore", info->gameTime, timeRatio);
    }
    if (shownBest >= 1) {
        bestMarker = addTimeMarker(bar, "endlevel_bg_best.png", false, "endlevel_yourbest", shownBest,
                                   EndLevelGrading::timeRatio(shownBest, info->targetTime));
    }
}

// Clips a plain coloured rectangle to the tube's shape and slides it down by the share of time
// used. The tube picture is also drawn inside the clip, behind the fill, and shows where the fill
// has sunk away.
void EndLevelDialog::addThermometerFill() {
    const lx::Size size = thermometer->getContentSize();
    lx::Sprite* stencil = lx::Sprite::createWithSpriteFrameName("temp_mg0.png");
    const lx::Size tube = stencil->getContentSize();
    lx::ClippingNode* clip = lx::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.07f);
    clip->setPosition(size.width * 0.49f, size.height * 0.49f);
    thermometer->addChild(clip);
    addFrame(clip, "temp_mg0.png", lx::Vec2::ZERO);

    const float scale = lx::Director::getInstance()->getContentScaleFactor();
    // Sprite sizes are in points but texture data is in pixels, hence the scale factor: a tube of
    // 40 by 200 points at factor 2 needs 80 by 400 pixels, which is 128000 bytes. The minimum of 1
    // keeps a tiny tube from asking for an empty texture.
    const int pixelsWide = std::max(1, static_cast<int>(std::lround(tube.width * scale)));
    const int pixelsHigh = std::max(1, static_cast<int>(std::lround(tube.height * scale)));
    const std::vector<uint8_t> white(static_cast<size_t>(pixelsWide) * pixelsHigh * 4, 255);
    // White pixels let setColor() below give exactly the bar colour, since tinting multiplies.
    fillTexture = lx::Texture2D::createWithData(white.data(), pixelsWide, pixelsHigh);
    lx::Sprite* fill = lx::Sprite::createWithTexture(fillTexture.get());
    fill->setColor(GameInfo::getInstance()->barColor);
    // The fill keeps the lower part of the tube that the time did not use up.
    const float used = 1.0f - EndLevelGrading::markHeightFactor(timeRatio);
    // At ratio 0 the fill is not moved and covers the tube; at 1 or more it drops by the full tube
    // height and is clipped away.
    fill->setPosition(0.0f, -tube.height * used);
    clip->addChild(fill);
}

// Each range runs from one grade limit to the next, so from may be at most 2 with four limits. The
// number of crown positions is the number of crowns that range earns, and has to agree with
// starsForRatio(). For a target of 90 s the limits read 0, 45, 76 and 90 s, 76.5 being cut.
void EndLevelDialog::addRangeMarkers(const lx::Rect& bar) {
    struct Range {
        int from;
        std::vector<float> crowns;
    };
    const Range ranges[] = {{0, {0.22f, 0.47f, 0.72f}}, {1, {0.32f, 0.59f}}, {2, {0.47f}}};
    const int target = GameInfo::getInstance()->targetTime;
    for (const Range& range : ranges) {
        const float from = gradeLimits[range.from];
        const float to = gradeLimits[range.from + 1];
        lx::Sprite* marker = lx::Sprite::createWithSpriteFrameName("endlevel_bg.png");
        marker->setAnchorPoint(lx::Vec2(0.92f, 0.0f));
        // The tag's bottom edge marks the fast end of its range: limits 0, 0.5 and 0.85 put it at
        // 1, 0.5 and 0.15 of the bar's top. The anchor at 0.92 hangs the tag to the left with a
        // slight overlap.
        marker->setPosition(bar.getMinX(), bar.getMaxY() * (1.0f - from));
        thermometer->addChild(marker);

        const lx::Size size = marker->getContentSize();
        const std::string text = Utils::secondsToTimeString(EndLevelGrading::limitSeconds(target, from)) + "-" +
                                 Utils::secondsToTimeString(EndLevelGrading::limitSeconds(target, to));
        lx::Label* label = makeTimeLabel(text, 24.0f);
        label->setMaxWidth(size.width * 0.8f);
        label->setPosition(size.width * 0.47f, size.height * 0.3f);
        marker->addChild(label);
        for (float x : range.crowns) {
            addFrame(marker, "endlevel_small_korona.png", lx::Vec2(size.width * x, size.height * 0.75f));
        }
    }
}

lx::Sprite* EndLevelDialog::addTimeMarker(const lx::Rect& bar, const char* frame, bool mirrored, const std::string& key,
                                          int seconds, float ratio) {
    lx::Sprite* marker = lx::Sprite::createWithSpriteFrameName(frame);
    marker->setFlippedX(mirrored);
    marker->setAnchorPoint(lx::Vec2(0.08f, 0.0f));
    // The anchor at 0.08 mirrors the range tags' 0.92, so this tag hangs to the right of the bar.
    // Its bottom edge sits at the mark, and times at or past the target share the lowest place, at
    // height 0.
    marker->setPosition(bar.getMaxX(), bar.getMaxY() * EndLevelGrading::markHeightFactor(ratio));
    thermometer->addChild(marker);

    const lx::Size size = marker->getContentSize();
    lx::Label* caption = TranslatedLabel::create(key, lx::Size(size.width * 0.95f, size.height * 0.4f),
                                                 lx::TextHAlignment::CENTER, lx::TextVAlignment::CENTER);
    caption->setTextColor(kCaptionText);
    caption->enableShadow(lx::Color4B(200, 201, 206, 255), kShadowOffset, 0.0f);
    caption->setPosition(size.width * 0.53f, size.height * 0.7f);
    // Clear of the tag's ring on its left.
    caption->setMaxWidth(size.width * 0.74f);
    marker->addChild(caption);

    lx::Label* time = makeTimeLabel(Utils::secondsToTimeString(seconds), 35.0f);
    time->setMaxWidth(size.width * 0.8f);
    time->setPosition(size.width * 0.53f, size.height * 0.31f);
    marker->addChild(time);
    return marker;
}

// The touch is converted to the thermometer's space because the markers' bounding boxes are in
// their parent's coordinates.
bool EndLevelDialog::onTouchBegan(lx::Touch* touch, lx::Event* /*event*/) {
    if (board == nullptr || scoreMarker == nullptr || bestMarker == nullptr) {
        return false;
    }
    const lx::Vec2 point = thermometer->convertTouchToNodeSpace(touch);
    if (scoreMarker->getBoundingBox().containsPoint(point)) {
        scoreMarker->setLocalZOrder(999);
        bestMarker->setLocalZOrder(998);
    }
    // Tested after the score marker and not as an alternative, so where the two tags overlap the
    // best time ends up in front.
    if (bestMarker->getBoundingBox().containsPoint(point)) {
        bestMarker->setLocalZOrder(999);
        scoreMarker->setLocalZOrder(998);
    }
    return true;
}

void EndLevelDialog::menuCallback(lx::Ref* /*sender*/) {
    if (isHiding()) {
        return;
    }
    playClickSound();
    hide();
}

// Tries the next own layout, then the next bought level of the same complexity, then the main
// menu. Level indexes stop below the count: with 30 levels, 28 leads to 29, but 29 leads home.
// Trials and own layouts without a successor also go home, since recordsProgress is false for
// them. If the router refuses, the hidden callback is kept and still runs after the fly-out.
void EndLevelDialog::nextCallback(lx::Ref* /*sender*/) {
    if (isHiding()) {
        return;
    }
    playClickSound();
    hide();
    GameInfo* info = GameInfo::getInstance();
    const int complexity = info->gameComplexity;
    const int next = info->level + 1;
    bool leaving = false;
    const std::optional<MyLayoutFile> nextOwn = recordsOwnLayout ? nextOwnLayout() : std::nullopt;
    if (nextOwn) {
        info->lastOwnLayout = nextOwn->fileName;
        leaving = SceneRouter::goToPlay(PlaySetup::of(LevelId::layoutFile(nextOwn->path, nextOwn->digest)));
    } else if (recordsProgress && next < info->getLevelCount(complexity) && info->isLevelBought(complexity, next)) {
        info->level = next;
        info->lastLevel[complexity] = next;
        leaving = SceneRouter::goToPlay(PlaySetup::of(LevelId::shipped(complexity, next)));
    } else {
        leaving = SceneRouter::goHome();
    }
    // The dialog ends with the scene it leaves; the opener's closing function is not for this way out.
    if (leaving) {
        dropHiddenCallback();
    }
}

// Scans the folder afresh, so files added or removed since the game began count. The played file
// is found by name alone; after A, an unplayable B is passed over and C is returned.
std::optional<MyLayoutFile> EndLevelDialog::nextOwnLayout() const {
    const std::vector<MyLayoutFile> files = MyLayoutsShelf::scan(MLayoutFolder::path());
    const auto played = std::find_if(files.begin(), files.end(),
                                     [this](const MyLayoutFile& file) { return file.fileName == ownLayoutFile; });
    if (played == files.end()) {
        return std::nullopt;  // played from elsewhere (--level): there is no row to go on in
    }
    const auto next =
        std::find_if(std::next(played), files.end(), [](const MyLayoutFile& file) { return file.playable(); });
    // Returned as a copy because the scanned list ends with this function.
    return next == files.end() ? std::nullopt : std::optional<MyLayoutFile>(*next);
}

// Without a login this press only starts one; the share then follows from onLogin(), which reaches
// the dialog because gradeGame() set it as listener.
void EndLevelDialog::shareCallback(lx::Ref* /*sender*/) {
    playClickSound();
    FacebookService& facebook = ServicePlugins::facebook();
    if (!facebook.isLoggedIn()) {
        facebook.login();
        return;
    }
    sharePost();
}

void EndLevelDialog::sharePost() {
    FacebookService& facebook = ServicePlugins::facebook();
    facebook.requestPublishPermissions({"publish_actions"});
    FacebookShareInfo info;
    info.type = 1;
    info.link = ServiceSettings::current().shareLink;
    info.title = kShareTitle;
    info.text = kShareText;
    info.image = ServiceSettings::current().shareImage;
    facebook.share(info);
}

void EndLevelDialog::onLogin(bool /*loggedIn*/, const std::string& /*message*/) {
    sharePost();
}

// The answer can arrive after the board is gone, or when the share button was never created, hence
// both checks.
void EndLevelDialog::onSharedSuccess(const std::string& /*message*/) {
    if (board == nullptr || shareMenu == nullptr) {
        return;
    }
    shareMenu->setVisible(false);
    shareMenu->setEnabled(false);
}
