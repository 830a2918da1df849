/*
 * Shows the number of moves left on the header and, after a reshuffle, a short notice over the
 * play area. attach() builds the label and ends in refresh(), which polls MTilesManager and
 * compares its answers with the last ones seen, so the text is rebuilt only when the count
 * changes. Until attach() has made the label, refresh() does nothing.
 */
#include "play/MovesLeftDisplay.h"

#include "board/MTilesManager.h"
#include "common/Utils.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "i18n/I18n.h"

namespace {

// The header's own text look, as the clock has it.
const lx::Color4B kHeaderText(247, 212, 148, 255);
const lx::Color4B kHeaderOutline(49, 74, 44, 255);
constexpr float kCountOutline = 6.0f;
constexpr float kNoticeOutline = 8.0f;
constexpr float kNoticeFade = 0.3f;
constexpr int kNoticeZOrder = 50;  // over the board, under every dialog

}  // namespace

void MovesLeftDisplay::attach(lx::Node* headerNode, float left, float right, float y, lx::Node* noticeLayer) {
    header = headerNode;
    noticeParent = noticeLayer;
    I18n* i18n = I18n::getInstance();
    countLabel = lx::Label::createWithTTF(i18n->getTranslate("game_moves"), i18n->fontFile,
                                          static_cast<float>(i18n->getFontSize("game_moves")));
    countLabel->setTextColor(kHeaderText);
    countLabel->enableOutline(kHeaderOutline, kCountOutline);
    countLabel->setAlignment(lx::TextHAlignment::CENTER);
    countLabel->setMaxWidth(right - left);
    countLabel->setPosition((left + right) * 0.5f, y);
    header->addChild(countLabel);
    // Taken before refresh(), so that reshuffles from before this call raise no notice.
    reshufflesSeen = MTilesManager::getInstance()->getReshuffleCount();
    // Differs from a count of 0, so even that gets its text written.
    shownCount = -1;
    refresh();
}

void MovesLeftDisplay::refresh() {
    if (countLabel == nullptr) {
        return;
    }
    MTilesManager* manager = MTilesManager::getInstance();
    const int count = manager->countMovesLeft();
    if (count != shownCount) {
        shownCount = count;
        countLabel->setString(I18n::getInstance()->getTranslate("game_moves") + Utils::intToStr(count));
    }
    const int reshuffles = manager->getReshuffleCount();
    if (reshuffles > reshufflesSeen) {
        showReshuffleNotice();
    }
    // Stored even when the counter went down: after 3 and then 0, a 1 raises the notice again.
    reshufflesSeen = reshuffles;
}

void MovesLeftDisplay::showReshuffleNotice() {
    if (noticeParent == nullptr) {
        return;
    }
    // A reshuffle while a notice still shows replaces it instead of drawing a second one on top.
    if (lx::Node* earlier = noticeParent->getChildByName(kNoticeName)) {
        earlier->removeFromParent();
    }
    I18n* i18n = I18n::getInstance();
    const lx::Size room = noticeParent->getContentSize();
    // With a layer 1000 high and a header of 100 this is 900, and a factor of 0.5 puts the notice
    // at 450.
    const float playHeight = room.height - (header != nullptr ? header->getContentSize().height : 0.0f);
    lx::Label* notice = lx::Label::createWithTTF(i18n->getTranslate("game_reshuffle"), i18n->fontFile,
                                                 static_cast<float>(i18n->getFontSize("game_reshuffle")));
    notice->setName(kNoticeName);
    notice->setTextColor(kHeaderText);
    notice->enableOutline(kHeaderOutline, kNoticeOutline);
    notice->setAlignment(lx::TextHAlignment::CENTER);
    notice->setMaxWidth(room.width * 0.9f);
    notice->setPosition(room.width * 0.5f, playHeight * i18n->getFontDY("game_reshuffle"));
    notice->setOpacity(0);
    noticeParent->addChild(notice, kNoticeZOrder);
    // The hold is the total less both fades: 2.4 - 0.6 = 1.8 seconds. The notice then removes
    // itself.
    notice->runAction(lx::Sequence::create(lx::FadeIn::create(kNoticeFade),
                                           lx::DelayTime::create(kNoticeSeconds - 2.0f * kNoticeFade),
                                           lx::FadeOut::create(kNoticeFade), lx::RemoveSelf::create()));
}
