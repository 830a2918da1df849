/*
 * Catches a few key presses before the screens get them. install() registers a keyboard listener
 * whose callback hands key and modifiers to handleKey(), and a true answer stops the event there.
 * The callback holds a bare pointer to this object, so the destructor takes the listener out of
 * the dispatcher.
 */
#include "shell/DesktopKeys.h"

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "menus/MainMenuScene.h"
#include "menus/SettingsPanel.h"
#include "progress/GameInfo.h"
#include "ui/SoundSetting.h"

DesktopKeys::DesktopKeys() = default;

DesktopKeys::~DesktopKeys() {
    uninstall();
}

void DesktopKeys::install(std::function<void()> quitHook) {
    // A repeated install drops the earlier listener first, so one press isn't handled twice.
    uninstall();
    beforeQuit = std::move(quitHook);
    listener = lx::EventListenerKeyboard::create();
    listener->onKeyPressed = [this](lx::KeyCode key, lx::Event* event) {
        if (handleKey(key, static_cast<lx::EventKeyboard*>(event)->getModifiers())) {
            event->stopPropagation();
        }
    };
    lx::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener.get(), kPriority);
}

void DesktopKeys::uninstall() {
    if (listener && listener->isRegistered()) {
        lx::Director::getInstance()->getEventDispatcher()->removeEventListener(listener.get());
        listener.reset();
    }
}

bool DesktopKeys::handleKey(lx::KeyCode key, const lx::KeyModifiers& modifiers) {
    lx::Director* director = lx::Director::getInstance();
    if (key == lx::KeyCode::F11 || (key == lx::KeyCode::Enter && modifiers.alt)) {
        if (lx::View* view = director->getOpenGLView()) {
            view->setFullscreen(!view->isFullscreen());
        }
        // Handled even with no view to switch, so the Enter of Alt+Enter never reaches a menu.
        return true;
    }
    if (key == lx::KeyCode::Q && modifiers.ctrl) {
        if (beforeQuit) {
            beforeQuit();
        }
        // After the hook, so that changes it makes to the progress are saved too, and before the
        // director is told to end.
        GameInfo::getInstance()->saveToFile();
        director->end();
        return true;
    }
    // With a modifier held, M is left to the screens.
    if (key == lx::KeyCode::M && modifiers.none()) {
        switchSound();
        return true;
    }
    return false;
}

// The settings panel's switch shows the new state too when the main menu is up.
void DesktopKeys::switchSound() {
    SoundSetting::flip();
    lx::Scene* scene = lx::Director::getInstance()->getRunningScene();
    auto* menu =
        scene != nullptr ? dynamic_cast<MainMenuScene*>(scene->getChildByName(MainMenuScene::kNodeName)) : nullptr;
    if (menu != nullptr && menu->getSettingsPanel() != nullptr && menu->getSettingsPanel()->getSoundSwitch()) {
        menu->getSettingsPanel()->getSoundSwitch()->refreshMenuSound();
    }
}
