#pragma once
// The platform's static method call (Java on Android): class path, method name, JNI
// signature, arguments of string or int. The desktop implementation routes the call to C++
// handlers registered under the same class path and method name.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace lx {

using NativeArg = std::variant<std::string, int>;
using NativeArgs = std::vector<NativeArg>;

class NativeCallImplementation {
public:
    virtual ~NativeCallImplementation() = default;
    virtual void callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                      const std::string& signature, const NativeArgs& args) = 0;
    // False when the method cannot be called.
    virtual bool callStaticBooleanMethod(const std::string& classPath, const std::string& method,
                                         const std::string& signature, const NativeArgs& args) = 0;
};

// Handlers by (class path, method name). A call whose arguments do not match the signature
// or that has no handler logs "NativeCall: ..." (once per method) and does nothing (false).
class DesktopNativeCall : public NativeCallImplementation {
public:
    using VoidHandler = std::function<void(const NativeArgs&)>;
    using BoolHandler = std::function<bool(const NativeArgs&)>;

    void registerVoidMethod(const std::string& classPath, const std::string& method, VoidHandler handler);
    void registerBooleanMethod(const std::string& classPath, const std::string& method, BoolHandler handler);
    void unregisterAll();

    void callStaticVoidMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                              const NativeArgs& args) override;
    bool callStaticBooleanMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                                 const NativeArgs& args) override;

    // Whether args fit the signature "(Ljava/lang/String;I)V" with return type `returnType` ('V' or 'Z').
    static bool signatureMatches(const std::string& signature, const NativeArgs& args, char returnType);

private:
    using Key = std::pair<std::string, std::string>;
    bool checkCall(const Key& key, const std::string& signature, const NativeArgs& args, char returnType,
                   bool registered);
    std::map<Key, VoidHandler> voidHandlers_;
    std::map<Key, BoolHandler> boolHandlers_;
    std::set<Key> reported_;
};

class NativeCall {
public:
    static void callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                     const std::string& signature, const NativeArgs& args = {});
    static bool callStaticBooleanMethod(const std::string& classPath, const std::string& method,
                                        const std::string& signature, const NativeArgs& args = {});
    // Swaps the implementation (JNI on Android); null restores the desktop one.
    static void setImplementation(std::unique_ptr<NativeCallImplementation> implementation);
    static NativeCallImplementation* getImplementation();
    // The desktop implementation (always exists, also while another is installed).
    static DesktopNativeCall& desktop();
};

}  // namespace lx
