/*
 * Builds the two kinds of level identity and turns them into names. An empty path marks a shipped
 * level, so a layout file needs a path that is not empty.
 */
#include "common/LevelId.h"

#include <string_view>
#include <utility>

#include "common/Utils.h"

LevelId LevelId::shipped(int complexity, int index) {
    LevelId id;
    id.complexity_ = complexity;
    id.index_ = index;
    return id;
}

LevelId LevelId::layoutFile(std::string path, uint64_t digest) {
    LevelId id;
    id.path_ = std::move(path);
    id.digest_ = digest;
    return id;
}

std::string LevelId::layoutName() const {
    if (isShipped()) {
        return "level_" + Utils::intToStr(complexity_) + "_" + Utils::intToStr(index_);
    }
    const std::string_view ending = kLayoutEnding;
    // The strict comparison keeps a path that is only the ending whole, so the name is not cut
    // down to nothing.
    if (path_.size() > ending.size() && path_.ends_with(ending)) {
        return path_.substr(0, path_.size() - ending.size());
    }
    return path_;
}

std::string LevelId::describe() const {
    return isShipped() ? Utils::intToStr(complexity_) + ":" + Utils::intToStr(index_) : path_;
}
