/*
 * Builds picture buttons from names instead of ready nodes. Each create variant turns its names
 * into sprites through imageOrNull, then hands them to make, which sets up the button and gives it
 * to the autorelease pool.
 */
#include "engine/MenuItemImage.h"

#include "engine/Sprite.h"

namespace lx {

namespace {

// An empty name gives null, which the sprite button takes as a state without a picture; frame
// chooses between a sprite-frame name and an image file.
Node* imageOrNull(const std::string& name, bool frame) {
    if (name.empty())
        return nullptr;
    return frame ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
}

MenuItemImage* make(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback);

}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const MenuCallback& callback) {
    // The empty third name means no disabled picture, so the button keeps its normal one when
    // turned off.
    return create(normalImage, selectedImage, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const MenuCallback& callback) {
    return make(imageOrNull(normalImage, false), imageOrNull(selectedImage, false), imageOrNull(disabledImage, false),
                callback);
}

MenuItemImage* MenuItemImage::createWithFrames(const std::string& normalFrame, const std::string& selectedFrame,
                                               const std::string& disabledFrame, const MenuCallback& callback) {
    return make(imageOrNull(normalFrame, true), imageOrNull(selectedFrame, true), imageOrNull(disabledFrame, true),
                callback);
}

namespace {

class MenuItemImageMaker : public MenuItemImage {
public:
    static MenuItemImage* build(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback) {
        auto* item = new MenuItemImageMaker();
        // On success the pool holds the creating reference, so a caller must add the button to a
        // parent or retain it to keep it. A failed init deletes it at once and returns null.
        if (item->initWithNormalSprite(normal, selected, disabled, callback)) {
            item->autorelease();
            return item;
        }
        delete item;
        return nullptr;
    }
};

MenuItemImage* make(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback) {
    return MenuItemImageMaker::build(normal, selected, disabled, callback);
}

}  // namespace

}  // namespace lx
