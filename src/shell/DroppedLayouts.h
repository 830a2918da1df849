#pragma once

#include <string>
#include <vector>

#include "engine/EventListener.h"
#include "engine/RefPtr.h"

// Files dropped onto the window, on any screen: each one is brought into the folder of the
// player's own layouts (MLayoutFolder) while this program holds the data folder, and one line on
// screen says what was added or why not (with one log line a file). Once something was added the
// folder's listeners hear of it, so an open level selection lists it.
class DroppedLayouts {
public:
    // The line's name in the running scene (its text a label of kNoticeTextName on a plate), and
    // how long it stays.
    static constexpr const char* kNoticeName = "DroppedLayouts.notice";
    static constexpr const char* kNoticeTextName = "text";
    static constexpr float kNoticeSeconds = 4.0f;
    // Names the line spells out before it counts the rest.
    static constexpr size_t kNamesShown = 3;

    DroppedLayouts() = default;
    DroppedLayouts(const DroppedLayouts&) = delete;
    DroppedLayouts& operator=(const DroppedLayouts&) = delete;
    ~DroppedLayouts();

    // Starts listening for drops on the director's dispatcher.
    void install();
    void uninstall();

    // What a drop of these files does; the line it shows is returned (for the log and tests).
    static std::string bringIn(const std::vector<std::string>& paths);

private:
    static void showNotice(const std::string& text);

    lx::RefPtr<lx::EventListenerFilesDropped> listener;
};
