#pragma once

#include "engine/MenuItem.h"
#include "engine/MenuItemSprite.h"
#include "ui/MyMenuItemType.h"

// Every tappable button of the game: made by kind, each kind with its fixed frames, icon,
// badge and translated label. Four kinds rebuild their pictures in place when what they
// show changes (language, hints left, sound switch).
class MyMenuItem : public lx::MenuItemSprite {
public:
    // The new button, already autoreleased; null for a kind outside MyMenuItemType.
    static MyMenuItem* create(MyMenuItemType kind, const lx::MenuCallback& callback);

    ~MyMenuItem() override;

    // The kind the button was made as.
    MyMenuItemType getKind() const { return kind_; }
    // The kind's name as written in MyMenuItemType ("MenuPlay"); "" outside the enumeration.
    static const char* kindName(MyMenuItemType kind);

    // One per kind; each builds the two pictures and sets the callback. Only create calls them.
    bool initMenuPlay(const lx::MenuCallback& callback);
    bool initMenuShop(const lx::MenuCallback& callback);
    bool initMenuLeaders(const lx::MenuCallback& callback);
    bool initMenuSettings(const lx::MenuCallback& callback);
    bool initMenuSound(const lx::MenuCallback& callback);
    bool initSelectGamePlay(const lx::MenuCallback& callback);
    bool initSelectGameBuy(const lx::MenuCallback& callback);
    bool initSelectGameAddCoins(const lx::MenuCallback& callback);
    bool initDialogBack(const lx::MenuCallback& callback);
    bool initPauseBack(const lx::MenuCallback& callback);
    bool initPauseRestart(const lx::MenuCallback& callback);
    bool initPauseExit(const lx::MenuCallback& callback);
    bool initShopFree(const lx::MenuCallback& callback);
    bool initGamePause(const lx::MenuCallback& callback);
    bool initGameHint(const lx::MenuCallback& callback);
    bool initGameBuyHint(const lx::MenuCallback& callback);
    bool initGameUndo(const lx::MenuCallback& callback);
    bool initEndLevelNext(const lx::MenuCallback& callback);
    bool initEndLevelShare(const lx::MenuCallback& callback);
    bool initHelpOk(const lx::MenuCallback& callback);
    bool initLeft(const lx::MenuCallback& callback);
    bool initRight(const lx::MenuCallback& callback);

    // Rebuild both pictures from the current state; callback, position and parent stay.
    // After a language change:
    void refreshMenuPlay();
    void refreshMenuShop();
    // After the hints count changed:
    void refreshGameHint();
    // After the sound switch flipped:
    void refreshMenuSound();

    // The pictures of one button: normal and pressed.
    struct Images {
        lx::Node* normal = nullptr;
        lx::Node* pressed = nullptr;
    };

private:
    MyMenuItem() = default;

    bool initKind(MyMenuItemType kind, const lx::MenuCallback& callback);
    bool initWithImages(const Images& images, const lx::MenuCallback& callback);
    void installImages(const Images& images);

    MyMenuItemType kind_ = MyMenuItemTypeCount;
};
