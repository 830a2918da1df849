// Sprite-sheet property lists from outside: whatever the bytes, loading must not crash, and a
// sheet either registers all its frames inside the texture or none.
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"

// Parses the input as a sheet over one shared 64 x 64 texture and traps if a registered name has
// no frame or a frame leaves the texture. The frame cache outlives the call, so it is emptied
// before returning, along with the autorelease pool.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        lx::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    static lx::Texture2D* texture = [] {
        static uint8_t pixels[64 * 64 * 4] = {};
        lx::Texture2D* t = lx::Texture2D::createWithData(pixels, 64, 64);
        // Keeps the texture alive when the pool is cleared after each input.
        t->retain();
        return t;
    }();
    auto* cache = lx::SpriteFrameCache::getInstance();
    std::string xml(reinterpret_cast<const char*>(data), size);
    if (cache->addSpriteFramesWithData(xml, texture, "fuzz.plist")) {
        for (const std::string& name : cache->getFrameNamesOfSheet("fuzz.plist")) {
            lx::SpriteFrame* frame = cache->findSpriteFrame(name);
            if (!frame)
                __builtin_trap();
            const lx::Rect& r = frame->getRectInPixels();
            // A rotated frame swaps its sides in the sheet: 10 x 20 occupies 20 x 10. The check
            // below allows half a pixel over the edge.
            float w = frame->isRotated() ? r.size.height : r.size.width;
            float h = frame->isRotated() ? r.size.width : r.size.height;
            if (r.origin.x < 0 || r.origin.y < 0 || r.origin.x + w > 64.5f || r.origin.y + h > 64.5f)
                __builtin_trap();
        }
    }
    cache->removeSpriteFrames();
    lx::AutoreleasePool::getInstance().clear();
    return 0;
}
