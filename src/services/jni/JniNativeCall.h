#pragma once

#include <jni.h>

#include <functional>
#include <set>
#include <string>

#include "engine/NativeCall.h"

// The platform's static method call over JNI: finds the class and the static method, passes
// strings as new Java strings and ints as they are, and releases every local reference it made
// before returning, so that any number of calls fits in the caller's local frame. A class or
// method that cannot be found, arguments that do not fit the signature, or a Java exception
// make the call do nothing (the boolean call answers false), with one log line per method.
class JniNativeCall : public lx::NativeCallImplementation {
public:
    // The JNI environment of the calling thread, or null when the thread has none.
    using EnvSource = std::function<JNIEnv*()>;

    explicit JniNativeCall(EnvSource envSource);
    // The environment of the calling thread, which must already be attached to vm.
    static EnvSource attachedThreadOf(JavaVM* vm);

    void callStaticVoidMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                              const lx::NativeArgs& args) override;
    bool callStaticBooleanMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                                 const lx::NativeArgs& args) override;

private:
    // Runs the call with 'V' or 'Z' as the return type; the Java result for 'Z'.
    bool call(const std::string& classPath, const std::string& method, const std::string& signature,
              const lx::NativeArgs& args, char returnType);
    // Clears a pending Java exception; true when there was one.
    static bool clearException(JNIEnv* env);
    void report(const std::string& classPath, const std::string& method, const char* problem);

    EnvSource envSource_;
    std::set<std::string> reported_;
};
