/*
 * Puts a self-removing label on the running scene and returns it, or null when there is no scene
 * or the label cannot be made. No pointer is kept between calls: the node name alone leads a later
 * call to the earlier note.
 */
#include "services/CopiedNote.h"

#include "engine/Director.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Scene.h"
#include "i18n/I18n.h"
#include "i18n/TranslatedLabel.h"

namespace {

// Above the dialogs and below a playing video.
constexpr int kNoteZOrder = 99000;
constexpr float kFadeIn = 0.2f;
constexpr float kFadeOut = 0.4f;

}  // namespace

lx::Label* CopiedNote::show() {
    lx::Scene* scene = lx::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    if (lx::Node* older = scene->getChildByName(kNodeName)) {
        older->removeFromParent();
    }
    const lx::Size visible = lx::Director::getInstance()->getVisibleSize();
    lx::Label* note = TranslatedLabel::create("share_copied", lx::Size::ZERO, lx::TextHAlignment::CENTER);
    if (note == nullptr) {
        return nullptr;
    }
    note->setTextColor(lx::Color4B(247, 212, 148, 255));
    note->enableOutline(lx::Color4B(107, 46, 2, 255), 8.0f);
    note->setMaxWidth(visible.width * 0.92f);
    note->setName(kNodeName);
    note->setPosition(visible.width * 0.5f, visible.height * I18n::getInstance()->getFontDY("share_copied"));
    note->setOpacity(0);
    scene->addChild(note, kNoteZOrder);
    // The wait is what the fades leave of kSeconds: 2.2 - 0.2 - 0.4 = 1.6 seconds. RemoveSelf
    // comes last, since the note must stay in the scene while the other steps play.
    note->runAction(lx::Sequence::create(lx::FadeIn::create(kFadeIn),
                                         lx::DelayTime::create(kSeconds - kFadeIn - kFadeOut),
                                         lx::FadeOut::create(kFadeOut), lx::RemoveSelf::create()));
    return note;
}
