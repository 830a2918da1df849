/*
 * Follows a share from the button on the end-of-level dialog to the network and back. The desktop
 * network writes each share to a file, which sharesFile reads, while CancellingFacebook answers
 * every share with a cancel through ServiceQueue. Answers arrive only as frames run, so the tests
 * step the harness between a press and the check of its result.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "DialogTestTools.h"
#include "ServiceTestWorld.h"
#include "dialogs/EndLevelDialog.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Platform.h"
#include "i18n/I18n.h"
#include "progress/GameInfo.h"
#include "services/CopiedNote.h"
#include "services/FacebookListener.h"
#include "ui/MyMenuItem.h"

namespace {

std::string sharesFile() {
    // A file that does not exist gives an empty string, the same as an empty file. The first test
    // relies on this to show that nothing has been shared yet.
    std::ifstream in(DesktopFacebook::sharesFilePath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A network whose every share is cancelled by the player.
class CancellingFacebook : public FacebookService {
public:
    void setListener(FacebookListener* l) override { listener = l; }
    void removeListener() override { listener = nullptr; }
    bool isLoggedIn() override { return true; }
    void login() override {}
    void requestPublishPermissions(const std::vector<std::string>&) override {}
    void share(const FacebookShareInfo&) override {
        ++shares;
        // The cancel is queued, so it reaches the listener after share has returned. The listener
        // is checked only when the callback runs, because it may have been removed by then. The
        // callback keeps this, so the object has to outlive it.
        ServiceQueue::post([this] {
            if (listener != nullptr) {
                listener->onSharedCancel();
            }
        });
    }
    FacebookListener* listener = nullptr;
    int shares = 0;
};

class ScoreSharingTest : public testing::Test {
protected:
    EndLevelDialog* finishLevel() {
        GameInfo& info = world.info();
        info.targetTime = 120;
        info.gameTime = 60;
        EndLevelDialog* dialog = EndLevelDialog::create();
        world.scene()->addChild(dialog);
        dialog->show([] {});
        world.harness().advance(1.0f);
        return dialog;
    }

    // Takes the first item found, so the share menu must contain at least one: front on an empty
    // vector is undefined.
    MyMenuItem* shareButton(EndLevelDialog* dialog) { return findAll<MyMenuItem>(dialog->getShareMenu()).front(); }

    ServiceTestWorld world;
};

TEST_F(ScoreSharingTest, LoggedOutTheFirstPressLogsInAndTheShareFollowsByItself) {
    std::ofstream(lx::FileUtils::getInstance()->getWritablePath() + ServiceSettings::kFileName)
        << "share.link = https://example.org/lumarix\nshare.image = https://example.org/lumarix.png\n";
    // The temporary stream above is closed at the end of its statement, so the file is complete
    // before the settings are reset. The addresses expected in the share record come from it.
    ServiceSettings::reset();
    EndLevelDialog* dialog = finishLevel();
    ASSERT_FALSE(ServicePlugins::facebook().isLoggedIn());

    shareButton(dialog)->activate();
    EXPECT_TRUE(ServicePlugins::facebook().isLoggedIn());
    EXPECT_TRUE(sharesFile().empty()) << "the press only logs in";
    // No second press is made: the frames alone carry the login's answer to the dialog, which then
    // shares.
    world.harness().frames(3);

    EXPECT_EQ(sharesFile(),
              "type: 1\nlink: https://example.org/lumarix\ntitle: Lumarix\n"
              "text: Lumarix. Hi! Look at my new high score! #lumarix\n"
              "image: https://example.org/lumarix.png\n\n");
    // A completed share hides and disables the menu, while a cancelled one leaves it ready for
    // another press.
    EXPECT_FALSE(dialog->getShareMenu()->isVisible());
    EXPECT_FALSE(dialog->getShareMenu()->isEnabled());

    // On the desktop the text and link wait on the clipboard, and a translated note says so
    // for a moment.
    EXPECT_EQ(lx::Platform::getClipboardText(),
              "Lumarix. Hi! Look at my new high score! #lumarix https://example.org/lumarix");
    auto* note = dynamic_cast<lx::Label*>(world.harness().findByName(CopiedNote::kNodeName));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->getString(), I18n::getInstance()->getTranslate("share_copied"));
    EXPECT_TRUE(world.harness().isShown(note));
    // The extra tenth of a second takes the clock just past the note's lifetime.
    world.harness().advance(CopiedNote::kSeconds + 0.1f);
    EXPECT_EQ(world.harness().findByName(CopiedNote::kNodeName), nullptr);
}

TEST_F(ScoreSharingTest, ACancelledShareKeepsTheButtonForAnotherTry) {
    CancellingFacebook network;
    // The service is installed as a plain pointer to a local object, so it has to be replaced
    // before the test returns.
    ServicePlugins::setFacebook(&network);
    EndLevelDialog* dialog = finishLevel();
    world.harness().tapNode(shareButton(dialog));
    world.harness().frames(3);
    EXPECT_EQ(network.shares, 1);
    EXPECT_TRUE(dialog->getShareMenu()->isVisible());
    world.harness().tapNode(shareButton(dialog));
    EXPECT_EQ(network.shares, 2);
    // The second cancel is still queued here. The frames let it run with the dialog gone but
    // network still alive.
    dialog->removeFromParent();
    world.harness().frames(2);
    ServicePlugins::setFacebook(nullptr);
}

TEST(DesktopFacebookTest, ARecordKeepsEachValueOnItsOwnLine) {
    FacebookShareInfo info;
    info.title = "two\nlines";
    // Line breaks are written as a backslash and n, and a backslash is doubled. A value therefore
    // cannot start a line of its own that looks like another field, and the escaped text stays
    // unambiguous.
    info.text = "link: forged\\";
    EXPECT_EQ(DesktopFacebook::shareRecord(info),
              "type: 1\nlink: \ntitle: two\\nlines\ntext: link: forged\\\\\nimage: \n\n");
}

}  // namespace
