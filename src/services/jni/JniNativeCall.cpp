/*
 * Carries out the engine's static Java calls through JNI. Both public methods go through call(),
 * which checks the arguments, gets the calling thread's environment, finds class and method,
 * converts the arguments, invokes and cleans up. Class and method are looked up on every call, so
 * no JNI reference is kept from one call to the next. A failure found on the way is passed to
 * report() and answers false.
 */
#include "services/jni/JniNativeCall.h"

#include <vector>

#include "engine/Log.h"

JniNativeCall::JniNativeCall(EnvSource envSource) : envSource_(std::move(envSource)) {}

JniNativeCall::EnvSource JniNativeCall::attachedThreadOf(JavaVM* vm) {
    return [vm]() -> JNIEnv* {
        void* env = nullptr;
        // GetEnv only looks the environment up and does not attach the thread, so an unattached
        // thread gets null here.
        if (vm == nullptr || vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) {
            return nullptr;
        }
        return static_cast<JNIEnv*>(env);
    };
}

void JniNativeCall::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                         const std::string& signature, const lx::NativeArgs& args) {
    call(classPath, method, signature, args, 'V');
}

bool JniNativeCall::callStaticBooleanMethod(const std::string& classPath, const std::string& method,
                                            const std::string& signature, const lx::NativeArgs& args) {
    return call(classPath, method, signature, args, 'Z');
}

// JNI allows very few calls while an exception is pending, so each failed lookup or conversion
// clears it before going on.
bool JniNativeCall::clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

void JniNativeCall::report(const std::string& classPath, const std::string& method, const char* problem) {
    // insert() reports true only for a new name, which limits the log to one line per method. The
    // problem is not part of the key, so a second, different problem with the same method stays
    // unlogged.
    if (reported_.insert(classPath + "." + method).second) {
        lx::log("JniNativeCall: %s.%s %s", classPath.c_str(), method.c_str(), problem);
    }
}

bool JniNativeCall::call(const std::string& classPath, const std::string& method, const std::string& signature,
                         const lx::NativeArgs& args, char returnType) {
    // Must come first: the JNI calls below read each jvalue as the signature says and do not check
    // that it was filled that way.
    if (!lx::DesktopNativeCall::signatureMatches(signature, args, returnType)) {
        report(classPath, method, "called with arguments that do not fit its signature");
        return false;
    }
    // Fetched for every call because a JNIEnv is valid only on its own thread.
    JNIEnv* env = envSource_ ? envSource_() : nullptr;
    if (env == nullptr) {
        report(classPath, method, "called on a thread without a Java environment");
        return false;
    }
    jclass javaClass = env->FindClass(classPath.c_str());
    if (javaClass == nullptr) {
        clearException(env);
        report(classPath, method, "not called: class not found");
        return false;
    }
    jmethodID id = env->GetStaticMethodID(javaClass, method.c_str(), signature.c_str());
    if (id == nullptr) {
        clearException(env);
        env->DeleteLocalRef(javaClass);
        report(classPath, method, "not called: no static method of that signature");
        return false;
    }

    std::vector<jvalue> values(args.size());
    std::vector<jstring> strings;
    bool converted = true;
    for (size_t index = 0; index < args.size(); ++index) {
        if (const int* number = std::get_if<int>(&args[index])) {
            values[index].i = static_cast<jint>(*number);
            continue;
        }
        jstring text = env->NewStringUTF(std::get<std::string>(args[index]).c_str());
        // Null leaves an exception pending. The loop is left by break, not return, so the strings
        // made so far and the class reference are still released below.
        if (text == nullptr) {
            clearException(env);
            converted = false;
            break;
        }
        strings.push_back(text);
        values[index].l = text;
    }

    bool result = false;
    if (converted) {
        if (returnType == 'Z') {
            result = env->CallStaticBooleanMethodA(javaClass, id, values.data()) == JNI_TRUE;
        } else {
            env->CallStaticVoidMethodA(javaClass, id, values.data());
        }
        // After an exception the returned value means nothing, so it is replaced by false.
        if (clearException(env)) {
            result = false;
            report(classPath, method, "threw an exception");
        }
    } else {
        report(classPath, method, "not called: a string could not be made");
    }
    // On a native thread that stays attached, local references are not freed until it detaches, so
    // they would pile up without this.
    for (jstring text : strings) {
        env->DeleteLocalRef(text);
    }
    env->DeleteLocalRef(javaClass);
    return result;
}
