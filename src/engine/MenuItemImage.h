#pragma once
// A MenuItemSprite built from image files or sprite-frame names.
#include <string>

#include "engine/MenuItemSprite.h"

namespace lx {

class MenuItemImage : public MenuItemSprite {
public:
    // Files resolved through the search folders; an empty name leaves that state out.
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const MenuCallback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const MenuCallback& callback);
    // Same with sprite-frame names.
    static MenuItemImage* createWithFrames(const std::string& normalFrame, const std::string& selectedFrame,
                                           const std::string& disabledFrame, const MenuCallback& callback);

public:
    MenuItemImage() = default;

protected:
};

}  // namespace lx
