#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/BaseDialog.h"
#include "engine/EventListener.h"
#include "engine/Menu.h"
#include "engine/RefPtr.h"
#include "engine/Texture2D.h"
#include "services/AdColonyListener.h"
#include "ui/MyMenuItem.h"

// The shop: rewarded videos offered as rows of a list that scrolls inside a clipped window on
// the dialog board. A row's button plays the video named like the button; the reward that the
// video service reports is granted by its amount and saved at once.
class ShopDialog : public BaseDialog, public AdColonyListener {
public:
    LX_CREATE(ShopDialog)

    ShopDialog() = default;
    ~ShopDialog() override;

    // Glides the list once the first touch has ended.
    void update(float dt) override;
    bool init() override;

    bool onTouchBegan(lx::Touch* touch, lx::Event* event);
    void onTouchMoved(lx::Touch* touch, lx::Event* event);
    void onTouchEnded(lx::Touch* touch, lx::Event* event);

    void onAdColonyChange(const AdColonyAdInfo& info, bool available) override;
    // Grants a successful reward by its amount alone and saves: 10 coins, 30 hints, or background 3.
    void onAdColonyReward(const AdColonyAdInfo& info, const std::string& currencyName, int amount,
                          bool success) override;
    void onAdColonyStarted(const AdColonyAdInfo& info) override;
    void onAdColonyFinished(const AdColonyAdInfo& info) override;

    // Which rows offer their button; the background row only while background 3 is unavailable.
    void checkItemsBuy();
    // Title, ornaments and the clipped list window with its rows.
    void createShopInterface();
    void createShopItem();

    // The button of the coins offer, which a buy with too few coins marks.
    static constexpr const char* kCoinsOffer = "item0";
    // Marks an offer's button for the player who came for it: it pulses, and Enter presses it.
    void markOffer(const std::string& buttonName);
    // The marked offer's button, or null.
    lx::MenuItem* getMarkedOffer() const { return markedOffer; }

    // Row button: asks the video service for the video named like the button.
    void freeCallback(lx::Ref* sender);
    // Close button: click sound, then the dialog closes and the opener's function runs.
    void backCallback(lx::Ref* sender);

    // The list's container y kept between the first row at the window's top and the last row
    // at its bottom (in the window's middle when it fits).
    float clampedScrollY(float y) const;
    // The window's visible top and bottom edges (the stencil, less the frame's border), in the
    // window's space.
    float windowTop() const;
    float windowBottom() const;

    lx::Node* getScrollContainer() const { return scrollContainer; }
    lx::Menu* getItemMenu() const { return itemMenu; }
    lx::Menu* getBackMenu() const { return backMenu; }
    const lx::Size& getViewSize() const { return viewSize; }
    const std::vector<bool>& getRowFlags() const { return rowFlags; }
    float getScrollSpeed() const { return scrollSpeed; }

protected:
    lx::Menu* itemMenu = nullptr;
    lx::Menu* backMenu = nullptr;
    lx::Size dialogSize;
    lx::RefPtr<lx::EventListenerTouchOneByOne> touchListener;
    lx::RefPtr<lx::Texture2D> stencilTexture;
    std::vector<uint8_t> stencilPixels;
    std::vector<bool> rowFlags;
    float scrollSpeed = 0.0f;
    float glideOn = 0.0f;
    lx::Vec2 touchStart;
    lx::Size viewSize;
    lx::Node* scrollContainer = nullptr;
    std::vector<lx::RefPtr<MyMenuItem>> rowButtons;

private:
    // Moves the list to y, clamped.
    void scrollTo(float y);
    // Finds the top and bottom of what the rows hold, in the list's space.
    void measureRows();
    // Scrolls the list until a button of it that the keys reached lies whole in the window.
    void scrollToShow(const lx::MenuItem* item);

    lx::Node* listWindow = nullptr;
    lx::MenuItem* markedOffer = nullptr;
    float rowsTop = 0.0f;
    float rowsBottom = 0.0f;
};
