#pragma once

#include <string>

// The four shapes of static call into the play-games bridge class, one per JNI signature.
// A method the platform cannot find is not called (the boolean call then answers false).
namespace helper::gamecenter {

// The bridge class every call goes to.
inline constexpr const char* kClassPath = "com/tavesh/GooglePlayServicesBridge/GameCenter";

// "()V"
void callStaticVoidMethod(const std::string& name);
// "()Z": true exactly when the Java method answered true.
bool callStaticBoolMethod(const std::string& name);
// "(Ljava/lang/String;)V"
void callStaticVoidMethodWithString(const std::string& name, const std::string& text);
// "(Ljava/lang/String;I)V": the text first, then the number.
void callStaticVoidMethodWithStringAndInt(const std::string& name, const std::string& text, int number);

}  // namespace helper::gamecenter
