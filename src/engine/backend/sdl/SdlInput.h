#pragma once
// Turns SDL's events into the program's own: the mouse is touch 0, fingers are touches 1..,
// Escape is the back key, the mouse moving with no button held is a hover, minimising or losing focus sends the game to
// the background, a file dropped onto the window is its path.
#include <map>
#include <string>
#include <vector>

#include "engine/KeyCode.h"

union SDL_Event;

namespace lx {

struct InputEvent {
    enum class Kind {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        Hover,
        Wheel,
        Key,
        Background,
        Foreground,
        Resized,
        FileDropped,   // one file of a drop: path
        DropComplete,  // the drop's last file came
        Quit
    };
    Kind kind = Kind::Quit;
    int touchId = 0;
    float x = 0.0f;  // window pixels from the top-left corner (drawable pixels on high-density screens)
    float y = 0.0f;
    float wheel = 0.0f;  // wheel steps, positive away from the user
    KeyCode key = KeyCode::Unknown;
    KeyModifiers modifiers;
    std::string path;  // the file dropped
};

class SdlInput {
public:
    SdlInput();

    // Appends what `event` means to `out`; `pixelScale` maps window coordinates to drawable pixels.
    // The text SDL hands with a drop event is freed here, as SDL asks of whoever takes the event.
    void translate(const SDL_Event& event, int windowWidth, int windowHeight, float pixelScale,
                   std::vector<InputEvent>& out);
    bool inBackground() const { return background_; }
    // Forgets the held mouse button and fingers (their touches were cancelled).
    void forgetTouches() {
        mouseDown_ = false;
        fingers_.clear();
    }

private:
    int touchIdFor(long long finger, bool create);

    bool mouseDown_ = false;
    bool background_ = false;
    bool minimized_ = false;
    std::map<long long, int> fingers_;
    int nextTouchId_ = 1;
};

}  // namespace lx
