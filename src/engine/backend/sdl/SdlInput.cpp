#include "engine/backend/sdl/SdlInput.h"

#include <SDL.h>

namespace lx {

namespace {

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
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_PLUS:
        case SDLK_EQUALS:  // '+' without Shift on most layouts
        case SDLK_KP_PLUS:
            return KeyCode::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return KeyCode::Minus;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return KeyCode::Menu;
        default:
            return KeyCode::Unknown;
    }
}

}  // namespace

SdlInput::SdlInput() {
    // Each device reports once: no mouse events made up from fingers, nor fingers from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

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
    InputEvent input;
    switch (event.type) {
        case SDL_QUIT:
            input.kind = InputEvent::Kind::Quit;
            out.push_back(input);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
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
            const int id = touchIdFor(static_cast<long long>(event.tfinger.fingerId), event.type == SDL_FINGERDOWN);
            if (id < 0) {
                return;
            }
            input.kind = event.type == SDL_FINGERDOWN ? InputEvent::Kind::TouchBegan
                         : event.type == SDL_FINGERUP ? InputEvent::Kind::TouchEnded
                                                      : InputEvent::Kind::TouchMoved;
            input.touchId = id;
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
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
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
            input.kind = InputEvent::Kind::Resized;
            out.push_back(input);
            return;
        default:
            return;
    }
}

}  // namespace lx
