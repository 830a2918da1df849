/*
 * Turns the browser's touch, mouse, wheel and key events into QueuedInput calls. The static
 * callbacks get the WebInput back from their user data and pass it plain values; its methods keep
 * the state between events: which fingers are down, whether the mouse button is held, and the part
 * of a wheel step not yet sent. Positions arrive in CSS pixels and go through toDesign before they
 * are queued. The callbacks' return value tells the browser whether to drop its own action for the
 * event.
 */
#include "engine/backend/web/WebInput.h"

#include <emscripten/html5.h>

#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/KeyCode.h"
#include "engine/QueuedInput.h"
#include "engine/View.h"
#include "engine/backend/web/WebView.h"

namespace lx {

namespace {

// A notch of a mouse wheel scrolls 100 pixels in Chromium and Firefox, three lines, or a page.
constexpr double kPixelsPerStep = 100.0;
// Divides line deltas as the constant above divides pixel deltas: a delta of 3 lines is one step.
constexpr double kLinesPerStep = 3.0;

// Goes by the key's physical position (code) first and by the character typed (key) only when the
// position is not known. The arithmetic needs the letters, the digits and F1 to F12 each to be
// consecutive in KeyCode: "KeyD" gives A + 3, "F12" gives F1 + 11. Names such as "F13" fall
// through to the table and end as Unknown.
KeyCode keyFromCode(const std::string& code, const std::string& key) {
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code[3] - 'A'));
    }
    if (code.size() == 6 && code.compare(0, 5, "Digit") == 0 && code[5] >= '0' && code[5] <= '9') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + (code[5] - '0'));
    }
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
        const int number = std::atoi(code.c_str() + 1);
        if (number >= 1 && number <= 12) {
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + number - 1);
        }
    }
    static const std::unordered_map<std::string, KeyCode> kNamed{
        {"Escape", KeyCode::Back},
        {"Enter", KeyCode::Enter},
        {"NumpadEnter", KeyCode::Enter},
        {"Space", KeyCode::Space},
        {"Tab", KeyCode::Tab},
        {"Backspace", KeyCode::Backspace},
        {"Delete", KeyCode::Delete},
        {"Equal", KeyCode::Plus},
        {"NumpadAdd", KeyCode::Plus},
        {"Minus", KeyCode::Minus},
        {"NumpadSubtract", KeyCode::Minus},
        {"ArrowLeft", KeyCode::Left},
        {"ArrowRight", KeyCode::Right},
        {"ArrowUp", KeyCode::Up},
        {"ArrowDown", KeyCode::Down},
        {"Home", KeyCode::Home},
        {"End", KeyCode::End},
        {"PageUp", KeyCode::PageUp},
        {"PageDown", KeyCode::PageDown},
        {"ContextMenu", KeyCode::Menu},
    };
    auto found = kNamed.find(code);
    if (found != kNamed.end()) {
        return found->second;
    }
    // Layouts that put '+' elsewhere still type it.
    if (key == "+") {
        return KeyCode::Plus;
    }
    if (key == "-") {
        return KeyCode::Minus;
    }
    return KeyCode::Unknown;
}

// Keys the browser keeps for itself: reload and its developer tools.
bool browserKeeps(KeyCode key, bool ctrl) {
    // onKey folds the Meta key into ctrl, so Cmd+R reloads as well, while a plain R goes to the
    // game.
    return key == KeyCode::F5 || key == KeyCode::F12 || (ctrl && key == KeyCode::R);
}

// A touchcancel takes the last branch and ends the touch like a lifted finger.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    auto* input = static_cast<WebInput*>(data);
    const TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchPhase::Began
                             : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::Moved
                                                                  : TouchPhase::Ended;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        // The event lists the fingers resting on the canvas too; reporting those would repeat
        // phases for touches that did nothing.
        if (point.isChanged) {
            input->fingerChanged(phase, point.identifier, point.targetX, point.targetY);
        }
    }
    return EM_TRUE;  // no mouse events made up from fingers, no scrolling or zooming the page
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    auto* input = static_cast<WebInput*>(data);
    // Moves are told apart first because the button field says nothing useful on them; presses and
    // releases count for the left button alone.
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        input->mouseMoved(event->targetX, event->targetY);
    } else if (event->button == 0) {
        input->mouseButton(type == EMSCRIPTEN_EVENT_MOUSEDOWN, event->targetX, event->targetY);
    }
    return EM_TRUE;
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* event, void* data) {
    static_cast<WebInput*>(data)->wheel(event->deltaY, static_cast<int>(event->deltaMode), event->mouse.targetX,
                                        event->mouse.targetY);
    return EM_TRUE;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* event, void* data) {
    return static_cast<WebInput*>(data)->key(event->code, event->key, event->shiftKey, event->ctrlKey || event->metaKey,
                                             event->altKey, event->repeat)
               ? EM_TRUE
               : EM_FALSE;
}

}  // namespace

// The browser keeps this pointer for its callbacks, so the object has to stay alive and in place
// while they are registered. Only keydown is listened for, so the game hears of presses and
// repeats but not of releases.
void WebInput::attach(const std::string& canvasSelector) {
    const char* canvas = canvasSelector.c_str();
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(canvas, this, EM_TRUE, onMouse);
    // A button let go outside the canvas still ends its touch.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_wheel_callback(canvas, this, EM_TRUE, onWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
}

// Queues nothing itself; WebRunner cancels the touches in the dispatcher just before. Late moves
// or lifts of a forgotten finger then find no id and are dropped, as is the late release of the
// mouse button.
void WebInput::forgetTouches() {
    fingers_.clear();
    mouseDown_ = false;
}

// Scales CSS pixels to the frame's pixels, then lets the view convert those: at a pixel ratio of
// 2, CSS (100, 50) is frame (200, 100). Without a view the scaled point is returned as it is.
Vec2 WebInput::toDesign(double cssX, double cssY) const {
    View* view = Director::getInstance()->getOpenGLView();
    const WebView* web = WebView::current();
    const double ratio = web != nullptr ? web->pixelRatio() : 1.0;
    const auto x = static_cast<float>(cssX * ratio);
    const auto y = static_cast<float>(cssY * ratio);
    return view != nullptr ? view->convertFrameToDesign(x, y) : Vec2(x, y);
}

// Gives each new finger the next number from 1 up, so none collides with the mouse's touch 0. Only
// a Began may create one; for the other phases an unknown finger yields -1.
int WebInput::touchIdFor(long identifier, bool create) {
    auto found = fingers_.find(identifier);
    if (found != fingers_.end()) {
        return found->second;
    }
    if (!create) {
        return -1;
    }
    const int id = nextTouchId_++;
    fingers_[identifier] = id;
    return id;
}

void WebInput::fingerChanged(TouchPhase phase, long identifier, double cssX, double cssY) {
    const int id = touchIdFor(identifier, phase == TouchPhase::Began);
    if (id < 0) {
        return;
    }
    QueuedInput::touch(phase, id, toDesign(cssX, cssY));
    if (phase == TouchPhase::Ended) {
        // Browsers may use an identifier again, and the next finger with it must get a new id.
        fingers_.erase(identifier);
    }
}

void WebInput::mouseButton(bool down, double cssX, double cssY) {
    if (down == mouseDown_) {
        return;  // a release without its press (it began outside the canvas), or a double press
    }
    mouseDown_ = down;
    QueuedInput::touch(down ? TouchPhase::Began : TouchPhase::Ended, 0, toDesign(cssX, cssY));
}

void WebInput::mouseMoved(double cssX, double cssY) {
    const Vec2 design = toDesign(cssX, cssY);
    // Held, the mouse acts as a dragging finger; otherwise its position is only a hover.
    if (mouseDown_) {
        QueuedInput::touch(TouchPhase::Moved, 0, design);
        return;
    }
    QueuedInput::hover(design);
}

// The remainder carries over between events: four deltas of 30 pixels add up to 1.2, which sends
// one step and keeps 0.2.
void WebInput::wheel(double deltaY, int deltaMode, double cssX, double cssY) {
    // Pixels (trackpads send many small ones) add up to whole steps; lines and pages are steps.
    const double perStep = deltaMode == DOM_DELTA_PIXEL  ? kPixelsPerStep
                           : deltaMode == DOM_DELTA_LINE ? kLinesPerStep
                                                         : 1.0;
    wheelPixels_ += deltaY / perStep;
    // Truncating toward zero treats both directions alike: -1.2 sends one step the other way and
    // keeps -0.2.
    const double whole = std::trunc(wheelPixels_);
    if (whole == 0.0) {
        return;
    }
    wheelPixels_ -= whole;
    // The page scrolls down for a positive delta; the game zooms in for steps away from the player.
    QueuedInput::scroll(static_cast<float>(-whole), toDesign(cssX, cssY));
}

bool WebInput::key(const std::string& code, const std::string& name, bool shift, bool ctrl, bool alt, bool repeat) {
    const KeyCode key = keyFromCode(code, name);
    if (key == KeyCode::Unknown || browserKeeps(key, ctrl)) {
        return false;
    }
    if (repeat && key == KeyCode::Back) {
        // True all the same, so the browser does not act on the repeat either. Repeats of other
        // keys are queued like presses.
        return true;  // a held Escape would close one dialog after another
    }
    QueuedInput::key(key, KeyModifiers{shift, ctrl, alt});
    return true;
}

}  // namespace lx
