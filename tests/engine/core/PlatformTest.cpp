/*
 * Checks that clipboard text goes to the system through a pair of hooks, and is kept in the
 * process when there are none or the system refuses it. The hooks are shared by the whole process
 * and here capture locals of a test, so the fixture clears them after each test.
 */
#include "engine/Platform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ClipboardTest : public testing::Test {
protected:
    ~ClipboardTest() override { lx::Platform::setClipboardHooks({}); }
};

TEST_F(ClipboardTest, WithoutASystemClipboardTheTextStaysInTheProcess) {
    lx::Platform::setClipboardText("Lumarix. Hi!");
    EXPECT_EQ(lx::Platform::getClipboardText(), "Lumarix. Hi!");
}

TEST_F(ClipboardTest, TheSystemClipboardGetsTheTextAndAFailureFallsBackToTheProcess) {
    for (const bool systemTakesIt : {true, false}) {
        std::string system = "older text";
        lx::Platform::setClipboardHooks({[&](const std::string& text) {
                                             if (systemTakesIt) {
                                                 system = text;
                                             }
                                             return systemTakesIt;
                                         },
                                         [&] { return system; }});
        lx::Platform::setClipboardText("new text");
        EXPECT_EQ(system, systemTakesIt ? "new text" : "older text");
        // When the write fails, the read hook still offers "older text", so the answer has to come
        // from the process's own copy.
        EXPECT_EQ(lx::Platform::getClipboardText(), "new text") << systemTakesIt;
    }
}

}  // namespace
