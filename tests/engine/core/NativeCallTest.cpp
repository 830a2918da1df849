/*
 * Checks how static calls, named by class, method and signature, reach handlers registered in the
 * process, how the object behind them is swapped, and how a language code is read from the
 * environment. A call goes through whichever implementation is set; the desktop one runs the
 * handler registered under that class and method. That one is a shared object, so its handlers are
 * cleared on both sides of their use.
 */
#include "engine/NativeCall.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Log.h"
#include "engine/Platform.h"

namespace {

constexpr const char* kBridge = "com/tavesh/GooglePlayServicesBridge/GameCenter";

TEST(NativeCall, DesktopRoutesToRegisteredHandlers) {
    lx::LogCapture log;
    auto& desktop = lx::NativeCall::desktop();
    desktop.unregisterAll();
    std::string board;
    int score = 0;
    // The handler writes to locals of this test by reference, so it must be unregistered before
    // they go out of scope.
    desktop.registerVoidMethod(kBridge, "submitScore", [&](const lx::NativeArgs& args) {
        board = std::get<std::string>(args[0]);
        score = std::get<int>(args[1]);
    });
    desktop.registerBooleanMethod(kBridge, "isSignedIn", [](const lx::NativeArgs&) { return true; });

    lx::NativeCall::callStaticVoidMethod(kBridge, "submitScore", "(Ljava/lang/String;I)V", {std::string("lb"), 42});
    EXPECT_EQ(board, "lb");
    EXPECT_EQ(score, 42);
    EXPECT_TRUE(lx::NativeCall::callStaticBooleanMethod(kBridge, "isSignedIn", "()Z"));

    // Wrong arguments and unknown methods do nothing and say so once.
    lx::NativeCall::callStaticVoidMethod(kBridge, "submitScore", "(Ljava/lang/String;I)V", {42, 42});
    EXPECT_EQ(score, 42);
    // The V in the signature does not fit a boolean method, so the answer is false though the
    // handler would return true.
    EXPECT_FALSE(lx::NativeCall::callStaticBooleanMethod(kBridge, "isSignedIn", "()V"));
    lx::NativeCall::callStaticVoidMethod(kBridge, "login", "()V");
    lx::NativeCall::callStaticVoidMethod(kBridge, "login", "()V");
    // One message each for the mismatched arguments, the void signature and the first login; the
    // second login adds none.
    EXPECT_EQ(log.count("NativeCall: "), 3u);
    EXPECT_EQ(log.count("login"), 1u);
    desktop.unregisterAll();
}

TEST(NativeCall, ImplementationIsSwappable) {
    struct Fake : lx::NativeCallImplementation {
        int* calls;
        explicit Fake(int* c) : calls(c) {}
        void callStaticVoidMethod(const std::string&, const std::string&, const std::string&,
                                  const lx::NativeArgs&) override {
            ++*calls;
        }
        bool callStaticBooleanMethod(const std::string&, const std::string&, const std::string&,
                                     const lx::NativeArgs&) override {
            return true;
        }
    };
    int calls = 0;
    lx::NativeCall::setImplementation(std::make_unique<Fake>(&calls));
    lx::NativeCall::callStaticVoidMethod(kBridge, "anything", "()V");
    EXPECT_TRUE(lx::NativeCall::callStaticBooleanMethod(kBridge, "x", "()Z"));
    // Null brings the desktop implementation back; the fake must not be called once the local it
    // points to is gone.
    lx::NativeCall::setImplementation(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lx::NativeCall::getImplementation(), &lx::NativeCall::desktop());
}

TEST(Platform, LanguageIsTwoLettersFromTheLocale) {
    struct Case {
        const char* lcAll;
        const char* lang;
        const char* expected;
    };
    // LC_ALL wins over LANG, so de_DE beside pt_BR.UTF-8 gives de; RU is lowered to ru, and the C
    // locale counts as en.
    const Case cases[] = {
        {"", "pt_BR.UTF-8", "pt"}, {"de_DE", "pt_BR.UTF-8", "de"}, {"", "C", "en"}, {"", "", "en"},
        {"", "RU", "ru"},          {"", "zh_TW.UTF-8", "zh"},
    };
    for (const Case& c : cases) {
        setenv("LC_ALL", c.lcAll, 1);
        unsetenv("LC_MESSAGES");
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(lx::Platform::getCurrentLanguageCode(), c.expected) << c.lcAll << " / " << c.lang;
    }
    lx::Platform::setLanguageOverride("ja");
    EXPECT_EQ(lx::Platform::getCurrentLanguageCode(), "ja");
    lx::Platform::setLanguageOverride("");
}

}  // namespace
