/*
 * Turns files dropped on the window into layouts of the player's own and tells the outcome in one
 * line on screen. install() registers a listener whose callback passes the dropped paths to
 * bringIn(), which imports them one after another and returns the text that showNotice() lays over
 * the running scene. Both steps are static, so the listener is the object's only state. The right
 * to write the data folder is asked for at install and again at each drop.
 */
#include "shell/DroppedLayouts.h"

#include <algorithm>
#include <filesystem>

#include "board/MLayoutFolder.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "i18n/I18n.h"
#include "progress/GameInfo.h"

namespace {

const lx::Color4B kNoticeText(247, 212, 148, 255);
const lx::Color4B kNoticeOutlineColour(49, 74, 44, 255);
constexpr float kNoticeOutline = 8.0f;
constexpr float kNoticeFade = 0.3f;
constexpr float kNoticeHeight = 0.03f;  // of the screen, from its bottom edge to the plate's
constexpr float kNoticeWidth = 0.9f;    // of the screen, at most
constexpr float kPlatePadding = 24.0f;
// An alpha of 170 out of 255 lets about a third of the screen show through the plate.
const lx::Color4B kPlateColour(20, 24, 40, 170);
constexpr int kNoticeZOrder = 10000;  // over every dialog: a drop may come on any screen
// Before the scene graph's listeners: a drop is no screen's business.
constexpr int kPriority = -50;

// Only the last ending goes: "a.b.umm" becomes "a.b".
std::string withoutEnding(const std::string& file) {
    return std::filesystem::path(file).stem().string();
}

std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// "A, B, C +2": the names added, the first few spelled out.
std::string namesOf(const std::vector<std::string>& added) {
    std::string names;
    // With five names added and kNamesShown at 3, the loop spells out three and the rest becomes "
    // +2".
    for (size_t k = 0; k < added.size() && k < DroppedLayouts::kNamesShown; ++k) {
        names += (k == 0 ? "" : ", ") + withoutEnding(added[k]);
    }
    if (added.size() > DroppedLayouts::kNamesShown) {
        names += " +" + std::to_string(added.size() - DroppedLayouts::kNamesShown);
    }
    return names;
}

}  // namespace

DroppedLayouts::~DroppedLayouts() {
    uninstall();
}

void DroppedLayouts::install() {
    // A second install() first takes the old listener off, so a drop is never handled twice by one
    // object.
    uninstall();
    // The clean-up runs before the listener exists, so it can't meet an import started by this
    // object's drops.
    if (GameInfo::mayWriteDataFolder()) {
        MLayoutFolder::removeLeftoverTemporaries(MLayoutFolder::path());
    }
    listener = lx::EventListenerFilesDropped::create();
    listener->onFilesDropped = [](lx::EventFilesDropped* event) {
        showNotice(bringIn(event->getPaths()));
        event->stopPropagation();
    };
    lx::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener.get(), kPriority);
}

void DroppedLayouts::uninstall() {
    // The reference is let go even when the dispatcher no longer has the listener, so calling this
    // twice does no harm.
    if (listener && listener->isRegistered()) {
        lx::Director::getInstance()->getEventDispatcher()->removeEventListener(listener.get());
    }
    listener.reset();
}

std::string DroppedLayouts::bringIn(const std::vector<std::string>& paths) {
    I18n* texts = I18n::getInstance();
    if (!GameInfo::mayWriteDataFolder()) {
        lx::log("DroppedLayouts: another Lumarix is using the data folder; the %zu file(s) dropped are not brought in",
                paths.size());
        return texts->getTranslate("drop_locked");
    }
    const std::string folder = MLayoutFolder::path();
    std::vector<std::string> added;
    std::string firstRefusal;
    // A refused file doesn't stop the ones after it. One path may add several names, and names and
    // a refusal of the same path are both taken into account.
    for (const std::string& path : paths) {
        const MLayoutFolder::Import result = MLayoutFolder::importFile(path, folder);
        for (const std::string& name : result.added) {
            lx::log("DroppedLayouts: %s is brought in as %s%s", path.c_str(), folder.c_str(), name.c_str());
        }
        if (!result.refusal.empty()) {
            lx::log("DroppedLayouts: %s is not brought in: %s", path.c_str(), result.refusal.c_str());
            // The line has room for one reason: the first is kept, the others are only logged.
            if (firstRefusal.empty()) {
                firstRefusal = fileName(path) + ": " + result.refusal;
            }
        }
        added.insert(added.end(), result.added.begin(), result.added.end());
    }
    if (added.empty()) {
        return texts->getTranslate("drop_refused") + " " + firstRefusal;
    }
    // Told once after the loop, not once a file, so listeners find the whole drop in place.
    MLayoutFolder::tellChanged();
    return texts->getTranslate("drop_added") + " " + namesOf(added);
}

void DroppedLayouts::showNotice(const std::string& text) {
    lx::Director* director = lx::Director::getInstance();
    lx::Scene* scene = director->getRunningScene();
    // Without a scene only the line is lost; the import is already done.
    if (scene == nullptr) {
        return;
    }
    if (lx::Node* earlier = scene->getChildByName(kNoticeName)) {
        earlier->removeFromParent();  // the newest drop speaks
    }
    I18n* texts = I18n::getInstance();
    const lx::Size visible = director->getVisibleSize();
    lx::Label* line =
        lx::Label::createWithTTF(text, texts->fontFile, static_cast<float>(texts->getFontSize("drop_added")));
    line->setName(kNoticeTextName);
    line->setTextColor(kNoticeText);
    line->enableOutline(kNoticeOutlineColour, kNoticeOutline);
    line->setAlignment(lx::TextHAlignment::CENTER);
    line->setMaxWidth(visible.width * kNoticeWidth);
    // A plate under the line: it may pass over whatever the screen shows there for a moment.
    const lx::Size textSize = line->getContentSize();
    // The text is measured after its width limit is set. A text of 600 by 50 gets a plate of 648
    // by 74: 24 free on each side, 12 above and below.
    const lx::Size plateSize(std::min(visible.width, textSize.width + 2.0f * kPlatePadding),
                             textSize.height + kPlatePadding);
    lx::Node* notice = lx::Node::create();
    notice->setName(kNoticeName);
    // The fades act on this node alone; cascading carries them to the plate and the text.
    notice->setCascadesColorAndOpacity(true);
    notice->setPosition(director->getVisibleOrigin() +
                        lx::Vec2(visible.width * 0.5f, visible.height * kNoticeHeight + plateSize.height * 0.5f));
    lx::LayerColor* plate = lx::LayerColor::create(kPlateColour, plateSize.width, plateSize.height);
    // The notice's position is the plate's centre, so the plate starts half its size to the left
    // and below.
    plate->setPosition(-plateSize.width * 0.5f, -plateSize.height * 0.5f);
    notice->addChild(plate);
    notice->addChild(line);
    notice->setOpacity(0);
    scene->addChild(notice, kNoticeZOrder);
    // The fades count towards the line's time: 0.3 in, 3.4 waiting and 0.3 out make the 4 seconds.
    notice->runAction(lx::Sequence::create(lx::FadeIn::create(kNoticeFade),
                                           lx::DelayTime::create(kNoticeSeconds - 2.0f * kNoticeFade),
                                           lx::FadeOut::create(kNoticeFade), lx::RemoveSelf::create()));
}
