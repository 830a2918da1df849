/*
 * Each SDL event goes through translate, which appends at most one InputEvent to the caller's list
 * or drops it. Mouse and fingers become one stream of touches, told apart by touchId, and
 * positions are scaled to drawable pixels. Between calls the object remembers whether the left
 * button is held, which fingers are down and whether the window is minimised or in the background,
 * so the result depends on events arriving in the order SDL gave them.
 */
#include "engine/backend/sdl/SdlInput.h"

#include <SDL.h>

#include <unordered_map>

namespace lx {

namespace {

// Letters, digits and F1 to F12 are mapped by their distance from the first of their run, so
// SDLK_c, 2 past SDLK_a, gives the KeyCode 2 past A. KeyCode must therefore keep each of these
// runs unbroken and in the same order.
KeyCode keyCode(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    // The other keys the game knows, several keys to some; one a line, which clang-format would
    // pack into columns.
    // clang-format off
    static const std::unordered_map<SDL_Keycode, KeyCode> kNamed{
        {SDLK_ESCAPE, KeyCode::Back},
        {SDLK_AC_BACK, KeyCode::Back},
        {SDLK_RETURN, KeyCode::Enter},
        {SDLK_KP_ENTER, KeyCode::Enter},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_TAB, KeyCode::Tab},
        {SDLK_BACKSPACE, KeyCode::Backspace},
        {SDLK_DELETE, KeyCode::Delete},
        {SDLK_PLUS, KeyCode::Plus},
        {SDLK_EQUALS, KeyCode::Plus},  // '+' without Shift on most layouts
        {SDLK_KP_PLUS, KeyCode::Plus},
        {SDLK_MINUS, KeyCode::Minus},
        {SDLK_KP_MINUS, KeyCode::Minus},
        {SDLK_LEFT, KeyCode::Left},
        {SDLK_RIGHT, KeyCode::Right},
        {SDLK_UP, KeyCode::Up},
        {SDLK_DOWN, KeyCode::Down},
        {SDLK_HOME, KeyCode::Home},
        {SDLK_END, KeyCode::End},
        {SDLK_PAGEUP, KeyCode::PageUp},
        {SDLK_PAGEDOWN, KeyCode::PageDown},
        {SDLK_MENU, KeyCode::Menu},
        {SDLK_APPLICATION, KeyCode::Menu},
    };
    // clang-format on
    const auto found = kNamed.find(key);
    return found != kNamed.end() ? found->second : KeyCode::Unknown;
}

}  // namespace

SdlInput::SdlInput() {
    // Each device reports once: no mouse events made up from fingers, nor fingers from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// Looks up the touch id of an SDL finger, handing out a new one only when create is set; -1 means
// the finger is not being tracked. Ids only count up, so a finger pressed again gets a fresh id,
// and none is 0, which is the mouse's.
int SdlInput::touchIdFor(long long finger, bool create) {
    auto found = fingers_.find(finger);
    if (found != fingers_.end()) {
        return found->second;
    }
    if (!create) {
        return -1;
    }
    const int id = nextTouchId_++;
    fingers_[finger] = id;
    return id;
}

void SdlInput::translate(const SDL_Event& event, int windowWidth, int windowHeight, float pixelScale,
                         std::vector<InputEvent>& out) {
    // Kind starts as Quit, so every path that appends the event has to set its own kind first.
    InputEvent input;
    switch (event.type) {
        case SDL_QUIT:
            input.kind = InputEvent::Kind::Quit;
            out.push_back(input);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events SDL made from a finger are dropped here as well, or one finger would be
            // reported both as touch 0 and under its own id.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                return;
            }
            if ((event.type == SDL_MOUSEBUTTONDOWN) == mouseDown_) {
                return;  // a release without its press (it began outside the window), or a double press
            }
            mouseDown_ = event.type == SDL_MOUSEBUTTONDOWN;
            input.kind = mouseDown_ ? InputEvent::Kind::TouchBegan : InputEvent::Kind::TouchEnded;
            input.x = static_cast<float>(event.button.x) * pixelScale;
            input.y = static_cast<float>(event.button.y) * pixelScale;
            out.push_back(input);
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                return;
            }
            input.kind = mouseDown_ ? InputEvent::Kind::TouchMoved : InputEvent::Kind::Hover;
            input.x = static_cast<float>(event.motion.x) * pixelScale;
            input.y = static_cast<float>(event.motion.y) * pixelScale;
            out.push_back(input);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a press may start a touch. After forgetTouches, a finger still on the screen is
            // ignored until it is lifted and pressed again.
            const int id = touchIdFor(static_cast<long long>(event.tfinger.fingerId), event.type == SDL_FINGERDOWN);
            if (id < 0) {
                return;
            }
            input.kind = event.type == SDL_FINGERDOWN ? InputEvent::Kind::TouchBegan
                         : event.type == SDL_FINGERUP ? InputEvent::Kind::TouchEnded
                                                      : InputEvent::Kind::TouchMoved;
            input.touchId = id;
            // SDL gives finger positions as fractions of the window: 0.5 across a window 800 wide
            // at a pixelScale of 2 becomes pixel 800.
            input.x = event.tfinger.x * static_cast<float>(windowWidth) * pixelScale;
            input.y = event.tfinger.y * static_cast<float>(windowHeight) * pixelScale;
            if (event.type == SDL_FINGERUP) {
                fingers_.erase(static_cast<long long>(event.tfinger.fingerId));
            }
            out.push_back(input);
            return;
        }
        case SDL_MOUSEWHEEL:
            input.kind = InputEvent::Kind::Wheel;
            input.wheel = event.wheel.preciseY != 0.0f ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
            // A flipped wheel reports its steps with the sign reversed; negating them keeps
            // positive meaning away from the user.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                input.wheel = -input.wheel;
            }
            out.push_back(input);
            return;
        case SDL_KEYDOWN:
            if (event.key.repeat && event.key.keysym.sym == SDLK_ESCAPE) {
                return;  // holding Escape is one back press
            }
            input.kind = InputEvent::Kind::Key;
            input.key = keyCode(event.key.keysym.sym);
            input.modifiers.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            input.modifiers.ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
            input.modifiers.alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            out.push_back(input);
            return;
        case SDL_DROPFILE:
            if (event.drop.file != nullptr) {
                input.kind = InputEvent::Kind::FileDropped;
                // The path is copied into the event before SDL's string is freed.
                input.path = event.drop.file;
                SDL_free(event.drop.file);
                out.push_back(input);
            }
            return;
        case SDL_DROPTEXT:
            SDL_free(event.drop.file);  // text dragged from another program is not a file
            return;
        case SDL_DROPCOMPLETE:
            input.kind = InputEvent::Kind::DropComplete;
            out.push_back(input);
            return;
        case SDL_WINDOWEVENT:
            break;
        default:
            return;
    }
    // Only window events get this far, so event.window is the valid member of the union.
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            // Remembered apart from background_, so that gaining focus while still minimised does
            // not bring the game forward. Minimise, focus lost, focus gained, restore gives one
            // Background, then one Foreground at the restore.
            minimized_ = true;
            [[fallthrough]];
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!background_) {
                background_ = true;
                input.kind = InputEvent::Kind::Background;
                out.push_back(input);
            }
            return;
        case SDL_WINDOWEVENT_RESTORED:
            minimized_ = false;
            [[fallthrough]];
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (background_ && !minimized_) {
                background_ = false;
                input.kind = InputEvent::Kind::Foreground;
                out.push_back(input);
            }
            return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The new size is not in the event; whoever handles it has to ask the window.
            input.kind = InputEvent::Kind::Resized;
            out.push_back(input);
            return;
        default:
            return;
    }
}

}  // namespace lx
