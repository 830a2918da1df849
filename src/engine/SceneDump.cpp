/*
 * Walks a node tree in drawing order into a flat list of entries and prints them as JSON text.
 * writeFile calls toJsonLines, which calls collect, which starts the recursive collectInto; the
 * depth field is what keeps the tree's shape in the flat list. The state shared between calls is
 * the item namer, which has to be installed before a dump for its names to appear.
 */
#include "engine/SceneDump.h"

#include "engine/BoundedFile.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <typeinfo>

#include "engine/JsonText.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace lx {

namespace {

// Built on first use and returned by reference, so that setItemNamer can assign through it.
SceneDump::ItemNamer& itemNamer() {
    static SceneDump::ItemNamer namer;
    return namer;
}

std::string fileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A sprite made straight from a texture has a frame that was never registered by name, so the
// cache finds none and the file name in the texture's key stands in.
std::string frameOf(const Node& node) {
    const auto* sprite = dynamic_cast<const Sprite*>(&node);
    if (sprite == nullptr || sprite->getSpriteFrame() == nullptr) {
        return "";
    }
    const SpriteFrame* frame = sprite->getSpriteFrame();
    std::string name = SpriteFrameCache::getInstance()->findNameOfFrame(frame);
    if (name.empty()) {
        name = fileNameOf(TextureCache::getInstance()->findKeyOfTexture(frame->getTexture()));
    }
    return name;
}

// Children behind the node (negative z) are drawn before it, the others after it.
void collectInto(const Node* node, int depth, bool shown, std::vector<SceneDump::Entry>& out) {
    // A hidden node hides its whole subtree: once false, the flag stays false further down. Hidden
    // nodes are still listed, marked as not visible.
    const bool visible = shown && node->isVisible();
    const std::vector<Node*> children = node->getChildrenInDrawOrder();
    // Both loops share this index, so each child is visited once. With children at z -1, 0 and 2,
    // the first comes before the node's own entry and the other two after it.
    size_t next = 0;
    for (; next < children.size() && children[next]->getLocalZOrder() < 0; ++next) {
        collectInto(children[next], depth + 1, visible, out);
    }
    SceneDump::Entry entry;
    entry.depth = depth;
    entry.kind = SceneDump::kindOf(*node);
    entry.name = node->getName();
    entry.frame = frameOf(*node);
    if (const auto* label = dynamic_cast<const Label*>(node)) {
        entry.text = label->getString();
    }
    if (itemNamer()) {
        entry.item = itemNamer()(*node);
    }
    const Size& size = node->getContentSize();
    // Half the content size is the centre in the node's own coordinates: a 100 x 40 node converts
    // the point (50, 20).
    entry.centre = node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
    entry.visible = visible;
    out.push_back(std::move(entry));
    for (; next < children.size(); ++next) {
        collectInto(children[next], depth + 1, visible, out);
    }
}

void appendNumber(std::string& out, float value) {
    char number[32];
    std::snprintf(number, sizeof number, "%.1f", static_cast<double>(value));
    out += number;
}

}  // namespace

void SceneDump::setItemNamer(ItemNamer namer) {
    itemNamer() = std::move(namer);
}

std::string SceneDump::kindOf(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. When it
    // fails, the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string kind = status == 0 && demangled ? demangled.get() : mangled;
    const std::string engine = "lx::";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "lx::Sprite" becomes "Sprite".
    if (kind.rfind(engine, 0) == 0) {
        kind.erase(0, engine.size());
    }
    return kind;
}

std::vector<SceneDump::Entry> SceneDump::collect(const Node* root) {
    std::vector<Entry> entries;
    // A null root gives an empty list, and so an empty text.
    if (root != nullptr) {
        collectInto(root, 0, true, entries);
    }
    return entries;
}

std::string SceneDump::toJsonLines(const Node* root) {
    std::string out;
    for (const Entry& entry : collect(root)) {
        out += "{\"depth\":" + std::to_string(entry.depth) + ",\"kind\":";
        out += jsonQuoted(entry.kind);
        out += ",\"name\":";
        out += jsonQuoted(entry.name);
        out += ",\"frame\":";
        out += jsonQuoted(entry.frame);
        out += ",\"text\":";
        out += jsonQuoted(entry.text);
        out += ",\"item\":";
        out += jsonQuoted(entry.item);
        out += ",\"x\":";
        appendNumber(out, entry.centre.x);
        out += ",\"y\":";
        appendNumber(out, entry.centre.y);
        out += entry.visible ? ",\"visible\":true}\n" : ",\"visible\":false}\n";
    }
    return out;
}

bool SceneDump::writeFile(const Node* root, const std::string& path) {
    const std::string text = toJsonLines(root);
    std::string error;
    if (!BoundedFile::write(path, text.data(), text.size(), error)) {
        log("SceneDump: cannot write %s (%s)", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace lx
