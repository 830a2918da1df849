#include "services/GameCenterCalls.h"

#include "engine/NativeCall.h"
#include "services/DesktopGameCenter.h"

namespace helper::gamecenter {

namespace {

// Without a Java side the desktop answers for the bridge class; its handlers are put back on
// each call, so that nothing else's reset of the desktop table can silence the leaderboard.
void prepare() {
    if (lx::NativeCall::getImplementation() == &lx::NativeCall::desktop()) {
        DesktopGameCenter::registerHandlers(lx::NativeCall::desktop());
    }
}

}  // namespace

void callStaticVoidMethod(const std::string& name) {
    prepare();
    lx::NativeCall::callStaticVoidMethod(kClassPath, name, "()V");
}

bool callStaticBoolMethod(const std::string& name) {
    prepare();
    return lx::NativeCall::callStaticBooleanMethod(kClassPath, name, "()Z");
}

void callStaticVoidMethodWithString(const std::string& name, const std::string& text) {
    prepare();
    lx::NativeCall::callStaticVoidMethod(kClassPath, name, "(Ljava/lang/String;)V", {text});
}

void callStaticVoidMethodWithStringAndInt(const std::string& name, const std::string& text, int number) {
    prepare();
    lx::NativeCall::callStaticVoidMethod(kClassPath, name, "(Ljava/lang/String;I)V", {text, number});
}

}  // namespace helper::gamecenter
