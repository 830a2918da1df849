#include "engine/backend/sdl/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace lx {
namespace {

using Kind = InputEvent::Kind;

// The position is in window points. The button is the left one unless named, since only that one
// acts as a touch here.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, unlike the mouse's points.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event window(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

SDL_Event key(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    event.key.keysym.mod = mod;
    return event;
}

// The same input takes the whole list, so state carries from one event to the next. The window is
// fixed at 800 x 600, which the expected finger positions rely on.
std::vector<InputEvent> translate(SdlInput& input, const std::vector<SDL_Event>& events, float pixelScale = 1.0f) {
    std::vector<InputEvent> out;
    for (const SDL_Event& event : events) {
        input.translate(event, 800, 600, pixelScale, out);
    }
    return out;
}

// Moving with the button up is a hover: buttons light up under the pointer.
TEST(SdlInput, MouseIsOneTouchThatDragsWhilePressedAndHoversOtherwise) {
    SdlInput input;
    // Seven events give five results: the second release finds no button down and the right button
    // is not a touch, so both are dropped.
    const auto events = translate(input,
                                  {mouseMotion(5, 5), mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), mouseMotion(30, 40),
                                   mouseButton(SDL_MOUSEBUTTONUP, 50, 60), mouseMotion(70, 80),
                                   mouseButton(SDL_MOUSEBUTTONUP, 1, 1),  // a release without a press
                                   mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)},
                                  2.0f);
    const std::vector<Kind> expected = {Kind::Hover, Kind::TouchBegan, Kind::TouchMoved, Kind::TouchEnded, Kind::Hover};
    // An ASSERT, because the loop and the lines after it index into events and must not run when
    // some are missing.
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[i].kind, expected[i]) << i;
        EXPECT_EQ(events[i].touchId, 0);
    }
    EXPECT_FLOAT_EQ(events[2].x, 60.0f);  // window points times the drawable's pixel scale
    EXPECT_FLOAT_EQ(events[2].y, 80.0f);
    EXPECT_FLOAT_EQ(events[4].x, 140.0f);
}

TEST(SdlInput, FingersAreSeparateTouchesInWindowPixels) {
    SdlInput input;
    const auto events =
        translate(input, {finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 9, 0.25f, 0.75f),
                          finger(SDL_FINGERMOTION, 7, 0.6f, 0.5f), finger(SDL_FINGERUP, 9, 0.25f, 0.75f),
                          finger(SDL_FINGERMOTION, 9, 0.3f, 0.3f)});  // already lifted: ignored
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, Kind::TouchBegan);
    // Only the difference between the ids is checked, not their values, which leaves the
    // translator free to number fingers as it likes.
    EXPECT_NE(events[0].touchId, events[1].touchId);
    EXPECT_NE(events[0].touchId, 0);  // 0 is the mouse
    EXPECT_EQ(events[2].touchId, events[0].touchId);
    // The fractions times the window's size: 0.6 * 800 = 480 across, and 0.75 * 600 = 450 for the
    // other finger's height.
    EXPECT_FLOAT_EQ(events[2].x, 480.0f);
    EXPECT_FLOAT_EQ(events[1].y, 450.0f);
    EXPECT_EQ(events[3].kind, Kind::TouchEnded);
    EXPECT_EQ(events[3].touchId, events[1].touchId);
}

TEST(SdlInput, KeysMapToTheEngineCodes) {
    SdlInput input;
    // Several keys share one code: Escape and the Back key both give Back, and the equals key
    // counts as Plus without Shift. Caps Lock has no code but still gives an event, with Unknown.
    const auto events =
        translate(input, {key(SDLK_ESCAPE), key(SDLK_AC_BACK), key(SDLK_EQUALS), key(SDLK_KP_PLUS), key(SDLK_MINUS),
                          key(SDLK_KP_MINUS), key(SDLK_a), key(SDLK_7), key(SDLK_F5), key(SDLK_CAPSLOCK)});
    const std::vector<KeyCode> expected = {KeyCode::Back,  KeyCode::Back,   KeyCode::Plus, KeyCode::Plus,
                                           KeyCode::Minus, KeyCode::Minus,  KeyCode::A,    KeyCode::Num7,
                                           KeyCode::F5,    KeyCode::Unknown};
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[i].kind, Kind::Key);
        EXPECT_EQ(events[i].key, expected[i]) << i;
    }
}

TEST(SdlInput, KeysCarryTheModifiersHeldEitherSide) {
    SdlInput input;
    const auto events =
        translate(input, {key(SDLK_z, KMOD_LCTRL), key(SDLK_TAB, KMOD_RSHIFT), key(SDLK_RETURN, KMOD_LALT | KMOD_CAPS),
                          key(SDLK_q, KMOD_RCTRL | KMOD_LSHIFT), key(SDLK_h, KMOD_NUM)});
    // The flags stand in the order Shift, Control, Alt, as the first three cases show. Either
    // side's key sets the same flag, and the Caps Lock and Num Lock bits set none.
    const std::vector<KeyModifiers> expected = {
        {false, true, false}, {true, false, false}, {false, false, true}, {true, true, false}, {false, false, false}};
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[i].modifiers, expected[i]) << i;
    }
}

TEST(SdlInput, MinimisingOrLosingFocusGoesToTheBackgroundOnce) {
    SdlInput input;
    // Losing focus already gives the Background event, so minimising adds nothing. Focus coming
    // back while minimised gives nothing either, and the last two events together give a single
    // Foreground.
    const auto events =
        translate(input, {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_MINIMIZED),
                          window(SDL_WINDOWEVENT_FOCUS_GAINED),  // still minimised: stays in the background
                          window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::Background);
    EXPECT_EQ(events[1].kind, Kind::Foreground);
    EXPECT_FALSE(input.inBackground());
}

TEST(SdlInput, WheelStepsKeepTheirDirection) {
    SdlInput input;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    // Both the whole and the precise step are 2, so the result is the same whichever of them is
    // read.
    wheel.wheel.preciseY = 2.0f;
    // The copy differs only in its direction flag, so the opposite sign expected below can come
    // from that flag alone.
    SDL_Event flipped = wheel;
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    const auto events = translate(input, {wheel, flipped});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FLOAT_EQ(events[0].wheel, 2.0f);
    EXPECT_FLOAT_EQ(events[1].wheel, -2.0f);
}

// A drop from the desktop as SDL queues one: a begin, a file a path (whose text SDL lends to the
// taker, to free), text dragged from another program, and the end. The events go through SDL's
// own queue, as the window's come.
TEST(SdlInput, ADropThroughSdlsQueueIsItsFilesThenItsEnd) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    const char* paths[] = {"/home/player/Downloads/kyodai.layout", "/tmp/a folder/Dragon (2).umm"};
    SDL_Event event{};
    event.type = SDL_DROPBEGIN;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    for (const char* path : paths) {
        event.type = SDL_DROPFILE;
        event.drop.file = SDL_strdup(path);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    event.type = SDL_DROPTEXT;
    event.drop.file = SDL_strdup("some words");
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    event.type = SDL_DROPCOMPLETE;
    event.drop.file = nullptr;
    ASSERT_EQ(SDL_PushEvent(&event), 1);

    SdlInput input;
    std::vector<InputEvent> out;
    while (SDL_PollEvent(&event) != 0) {
        input.translate(event, 800, 600, 1.0f, out);
    }
    SDL_Quit();
    ASSERT_EQ(out.size(), 3u) << "the begin and the text say nothing";
    EXPECT_EQ(out[0].kind, Kind::FileDropped);
    EXPECT_EQ(out[0].path, paths[0]);
    EXPECT_EQ(out[1].kind, Kind::FileDropped);
    EXPECT_EQ(out[1].path, paths[1]);
    EXPECT_EQ(out[2].kind, Kind::DropComplete);
}

}  // namespace
}  // namespace lx
