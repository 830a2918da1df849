#pragma once

namespace lx {
class Label;
class Node;
}  // namespace lx

// What the play screen tells of the board's state: the count of moves left on the header, and
// for a moment a notice over the board when the game has dealt the tiles anew because no free
// pair was left (otherwise the faces just change and the player wonders what went wrong).
class MovesLeftDisplay {
public:
    // The count's label on the header, centred between left and right at height y (header
    // space); notices go on noticeParent, over the middle of its play area below the header.
    void attach(lx::Node* header, float left, float right, float y, lx::Node* noticeParent);
    // Reads the board: the count, and the notice when it has been reshuffled since the last call.
    void refresh();

    lx::Label* getCountLabel() const { return countLabel; }
    int getShownCount() const { return shownCount; }

    // Name of the notice while it shows.
    static constexpr const char* kNoticeName = "GameScene.reshuffleNotice";
    // How long the notice stays, fading in and out included.
    static constexpr float kNoticeSeconds = 2.4f;

private:
    void showReshuffleNotice();

    lx::Label* countLabel = nullptr;
    lx::Node* header = nullptr;
    lx::Node* noticeParent = nullptr;
    int shownCount = -1;
    int reshufflesSeen = 0;
};
