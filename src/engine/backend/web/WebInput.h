#pragma once
// The page's input for the engine: fingers are multi-touch (touches 1, 2, ...), the left mouse
// button is touch 0, the mouse moving with no button held is a hover, the wheel zooms, keys map
// to the engine's key codes (Escape is the back key). Everything over the canvas is taken from
// the browser (no scrolling, pull-to-refresh, double-tap zoom, selection or context menu).
#include <functional>
#include <map>
#include <string>

#include "engine/Geometry.h"
#include "engine/QueuedInput.h"

namespace lx {

class WebView;

class WebInput {
public:
    // Listens on the canvas (pointer) and the window (keys) from now on.
    void attach(const std::string& canvasSelector);
    // Touches held while the page went away never lift: they are cancelled, and forgotten here.
    void forgetTouches();

    // For the browser's callbacks.
    void fingerChanged(TouchPhase phase, long identifier, double cssX, double cssY);
    void mouseButton(bool down, double cssX, double cssY);
    void mouseMoved(double cssX, double cssY);
    void wheel(double deltaY, int deltaMode, double cssX, double cssY);
    // True when the key was the game's (the browser then does nothing with it).
    bool key(const std::string& code, const std::string& key, bool shift, bool ctrl, bool alt, bool repeat);

private:
    Vec2 toDesign(double cssX, double cssY) const;
    int touchIdFor(long identifier, bool create);

    std::map<long, int> fingers_;
    int nextTouchId_ = 1;
    bool mouseDown_ = false;
    double wheelPixels_ = 0.0;
};

}  // namespace lx
