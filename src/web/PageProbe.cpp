/*
 * Answers questions about the running game as text or numbers for callers outside the C++ code.
 * The PageProbe functions gather their answers from the director, the tile manager, the web view
 * and the allocator. The exported C functions at the end wrap them and keep each text in a static
 * buffer, so that the returned pointer outlives the call. Asking for the put rectangles starts a
 * new count, so two callers would split the figures between them.
 */
#include "web/PageProbe.h"

#include <emscripten.h>
#include <emscripten/stack.h>

#include <malloc.h>

#include <cstdio>

#include "board/MTile.h"
#include "board/MTilesManager.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SceneDump.h"
#include "engine/Sprite.h"
#include "engine/View.h"
#include "engine/backend/web/WebRunner.h"
#include "engine/backend/web/WebView.h"

std::string PageProbe::sceneDump() {
    return lx::SceneDump::toJsonLines(lx::Director::getInstance()->getRunningScene());
}

// Scales the point to frame pixels, centres the design area in the frame, turns y upside down and
// divides by the pixel ratio. With a 2000x1000 frame, a 1000x1000 area at scale 1 and a ratio of
// 2, offsetX is 500 and offsetY 0, so the point (0, 0) lands at (250, 500). Without a view or a
// web view the point comes back unchanged.
lx::Vec2 PageProbe::designToPage(const lx::Vec2& design) {
    const lx::View* view = lx::Director::getInstance()->getOpenGLView();
    const lx::WebView* web = lx::WebView::current();
    if (view == nullptr || web == nullptr) {
        return design;
    }
    const lx::Size& frame = view->getFrameSize();
    const lx::Size& area = view->getDesignResolutionSize();
    // Half of what the scaled area leaves over on this axis; it is negative when the area is
    // larger than the frame, and the sums below still hold.
    const float offsetX = (frame.width - area.width * view->getScaleX()) * 0.5f;
    const float offsetY = (frame.height - area.height * view->getScaleY()) * 0.5f;
    const float pixelX = design.x * view->getScaleX() + offsetX;
    const float pixelY = frame.height - offsetY - design.y * view->getScaleY();
    const auto ratio = static_cast<float>(web->pixelRatio());
    return {pixelX / ratio, pixelY / ratio};
}

// Tries each pair once, b after a, and returns the first two playable tiles with equal matchId, so
// the order of getTiles decides which pair is reported.
std::string PageProbe::freePairOnPage() {
    const auto& tiles = MTilesManager::getInstance()->getTiles();
    // The body is tested here because the positions below are read through it with no further
    // check.
    auto playable = [](const MTile* tile) { return tile->active && !tile->destroyed && tile->getBody() != nullptr; };
    for (size_t a = 0; a < tiles.size(); ++a) {
        // With the test of a in the loop condition, an unplayable a skips its whole inner loop.
        for (size_t b = a + 1; b < tiles.size() && playable(tiles[a].get()); ++b) {
            if (playable(tiles[b].get()) && tiles[a]->matchId == tiles[b]->matchId) {
                const lx::Sprite* first = tiles[a]->getBody();
                const lx::Sprite* second = tiles[b]->getBody();
                // A node's position is relative to its parent, so the parent has to convert it
                // before it can be mapped to the page.
                const lx::Vec2 p = designToPage(first->getParent()->convertToWorldSpace(first->getPosition()));
                const lx::Vec2 q = designToPage(second->getParent()->convertToWorldSpace(second->getPosition()));
                char text[96];
                std::snprintf(text, sizeof text, "%.1f %.1f %.1f %.1f", p.x, p.y, q.x, q.y);
                return text;
            }
        }
    }
    return "";
}

// The stack grows down from its base and starts as zeros (fresh WebAssembly memory): whatever
// lies above its lowest non-zero byte was used at some moment.
std::size_t PageProbe::stackEverUsed() {
    // The end is the lowest address and the base the highest. If they were 1000 and 9000 and the
    // first non-zero byte lay at 6000, the answer would be 3000; an all-zero stack gives 0.
    const auto* end = reinterpret_cast<const unsigned char*>(emscripten_stack_get_end());
    const auto* base = reinterpret_cast<const unsigned char*>(emscripten_stack_get_base());
    const unsigned char* lowest = end;
    while (lowest < base && *lowest == 0) {
        ++lowest;
    }
    return static_cast<std::size_t>(base - lowest);
}

std::string PageProbe::memory() {
    // uordblks is the bytes in allocated blocks and arena the bytes the allocator has obtained;
    // dividing by 1e6 makes a megabyte 1,000,000 bytes here.
    const struct mallinfo heap = mallinfo();
    char text[96];
    std::snprintf(text, sizeof text, "%.2f MB in use, %.2f MB held by the allocator",
                  static_cast<double>(heap.uordblks) / 1e6, static_cast<double>(heap.arena) / 1e6);
    // Copied out now because the same buffer is written again for the stack's figures.
    std::string lines = text;
    std::snprintf(text, sizeof text, "; stack: %.0f KB of %.0f KB ever used",
                  static_cast<double>(stackEverUsed()) / 1e3,
                  static_cast<double>(emscripten_stack_get_base() - emscripten_stack_get_end()) / 1e3);
    lines += text;
    if (const lx::WebView* web = lx::WebView::current()) {
        for (const std::string& line : web->residentTextures()) {
            lines += "\n" + line;
        }
    }
    return lines;
}

std::string PageProbe::putRectangles() {
    lx::WebView* web = lx::WebView::current();
    if (web == nullptr) {
        return "";
    }
    // Filled in by the call below with the full count, which may be larger than the number of
    // rectangles handed back.
    int count = 0;
    const auto parts = web->takePutRectangles(count);
    std::string text = std::to_string(count);
    for (const auto& part : parts) {
        char line[64];
        std::snprintf(line, sizeof line, "\n%d %d %d %d", part.x, part.y, part.width, part.height);
        text += line;
    }
    return text;
}

// Counts tiles that are not destroyed, whether or not they are active or have a body, so it can be
// above 0 while freePairOnPage finds nothing.
int PageProbe::tilesLeft() {
    int left = 0;
    for (const auto& tile : MTilesManager::getInstance()->getTiles()) {
        left += tile->destroyed ? 0 : 1;
    }
    return left;
}

// The page's names for them; each answer stays valid until the next call of the same function.
extern "C" {

// Nothing in C++ needs to call these functions: EMSCRIPTEN_KEEPALIVE stops the linker from
// dropping them, and extern "C" keeps their names unmangled for JavaScript.
EMSCRIPTEN_KEEPALIVE const char* lumarix_scene_dump() {
    static std::string text;
    text = PageProbe::sceneDump();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lumarix_design_to_page(float x, float y) {
    static char text[64];
    const lx::Vec2 page = PageProbe::designToPage({x, y});
    std::snprintf(text, sizeof text, "%.1f %.1f", page.x, page.y);
    return text;
}

EMSCRIPTEN_KEEPALIVE const char* lumarix_frame_work() {
    static std::string text;
    lx::WebRunner* runner = lx::WebRunner::current();
    // With no runner the text is emptied, so an earlier answer is not given again.
    text = runner != nullptr ? runner->takeFrameWork() : "";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lumarix_memory() {
    static std::string text;
    text = PageProbe::memory();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lumarix_put_rectangles() {
    static std::string text;
    text = PageProbe::putRectangles();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int lumarix_tiles_left() {
    return PageProbe::tilesLeft();
}

EMSCRIPTEN_KEEPALIVE const char* lumarix_free_pair() {
    static std::string text;
    text = PageProbe::freePairOnPage();
    return text.c_str();
}
}
