#pragma once
// Facts about the device.
#include <string>

namespace lx {

class Platform {
public:
    // Two lower-case letters from LC_ALL, LC_MESSAGES or LANG ("pt_BR.UTF-8" -> "pt");
    // "en" when none is set or it is "C"/"POSIX".
    static std::string getCurrentLanguageCode();
    // Tests and the desktop flags override the device language; "" removes the override.
    static void setLanguageOverride(const std::string& code);
    // Seconds since an arbitrary start, monotonic.
    static double getMonotonicSeconds();
};

}  // namespace lx
