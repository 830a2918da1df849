/*
 * Forwards static platform calls, named by class path, method and signature, to the installed
 * implementation, or to a desktop one that runs registered C++ handlers. The static front
 * functions ask for the implementation on each call, so a swap counts from the next call on. On
 * the desktop a call must pass the signature check and then the handler lookup before its handler
 * runs. Void and boolean handlers live in separate maps, but both kinds share one record of
 * problems already logged.
 */
#include "engine/NativeCall.h"

#include "engine/Log.h"

namespace lx {

namespace {

// A static inside a function is built at first use, so other static initialisers can already call
// in here.
std::unique_ptr<NativeCallImplementation>& installed() {
    static std::unique_ptr<NativeCallImplementation> impl;
    return impl;
}

}  // namespace

void DesktopNativeCall::registerVoidMethod(const std::string& classPath, const std::string& method,
                                           VoidHandler handler) {
    voidHandlers_[{classPath, method}] = std::move(handler);
}

void DesktopNativeCall::registerBooleanMethod(const std::string& classPath, const std::string& method,
                                              BoolHandler handler) {
    boolHandlers_[{classPath, method}] = std::move(handler);
}

// Clearing reported_ too means a method that was already logged is logged again at its next
// failure.
void DesktopNativeCall::unregisterAll() {
    voidHandlers_.clear();
    boolHandlers_.clear();
    reported_.clear();
}

// Walks signature and arguments in step. "(Ljava/lang/String;I)V" with a string and an int moves
// pos from 1 to 19 to 20, where ')' stands; the size is 22, so 20 + 2 fits and the 'V' at 21 is
// compared.
bool DesktopNativeCall::signatureMatches(const std::string& signature, const NativeArgs& args, char returnType) {
    if (signature.empty() || signature[0] != '(')
        return false;
    size_t pos = 1;
    size_t index = 0;
    while (pos < signature.size() && signature[pos] != ')') {
        if (index >= args.size())
            return false;
        if (signature[pos] == 'I') {
            if (!std::holds_alternative<int>(args[index]))
                return false;
            ++pos;
        } else if (signature.compare(pos, 18, "Ljava/lang/String;") == 0) {
            if (!std::holds_alternative<std::string>(args[index]))
                return false;
            pos += 18;
        } else {
            return false;  // only strings and ints cross the bridge
        }
        ++index;
    }
    // The loop also ends when the text runs out before a ')', or with arguments left over; both
    // are mismatches.
    if (pos >= signature.size() || index != args.size())
        return false;
    // The size test comes first, so index pos + 1 is valid, and it allows exactly one character
    // after ')'.
    return pos + 2 == signature.size() && signature[pos + 1] == returnType;
}

bool DesktopNativeCall::checkCall(const Key& key, const std::string& signature, const NativeArgs& args, char returnType,
                                  bool registered) {
    const char* problem = nullptr;
    if (!signatureMatches(signature, args, returnType)) {
        problem = "arguments do not match the signature";
    } else if (!registered) {
        problem = "no handler for";
    }
    if (!problem)
        return true;
    // insert() reports true only for a new key. The key leaves out the signature and the kind of
    // problem, so a later, different problem with the same method stays silent.
    if (reported_.insert(key).second) {
        log("NativeCall: %s %s.%s %s", problem, key.first.c_str(), key.second.c_str(), signature.c_str());
    }
    return false;
}

void DesktopNativeCall::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                             const std::string& signature, const NativeArgs& args) {
    Key key{classPath, method};
    auto it = voidHandlers_.find(key);
    // Passing the check implies the handler was found, so the iterator may be dereferenced below.
    if (!checkCall(key, signature, args, 'V', it != voidHandlers_.end()))
        return;
    VoidHandler handler = it->second;  // a handler may register others
    handler(args);
}

bool DesktopNativeCall::callStaticBooleanMethod(const std::string& classPath, const std::string& method,
                                                const std::string& signature, const NativeArgs& args) {
    Key key{classPath, method};
    auto it = boolHandlers_.find(key);
    if (!checkCall(key, signature, args, 'Z', it != boolHandlers_.end()))
        return false;
    // Running a copy keeps the callable alive even if the handler replaces itself or calls
    // unregisterAll().
    BoolHandler handler = it->second;
    return handler(args);
}

void NativeCall::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                      const std::string& signature, const NativeArgs& args) {
    getImplementation()->callStaticVoidMethod(classPath, method, signature, args);
}

bool NativeCall::callStaticBooleanMethod(const std::string& classPath, const std::string& method,
                                         const std::string& signature, const NativeArgs& args) {
    return getImplementation()->callStaticBooleanMethod(classPath, method, signature, args);
}

// Takes ownership and destroys the implementation installed before, so pointers to that one from
// getImplementation() must not be kept across this call.
void NativeCall::setImplementation(std::unique_ptr<NativeCallImplementation> implementation) {
    installed() = std::move(implementation);
}

NativeCallImplementation* NativeCall::getImplementation() {
    return installed() ? installed().get() : &desktop();
}

DesktopNativeCall& NativeCall::desktop() {
    static DesktopNativeCall instance;
    return instance;
}

}  // namespace lx
