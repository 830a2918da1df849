// Any bytes as the services settings file: every line is applied or refused without a fault,
// the values kept stay within their limits, and no log line carries a control character.
#include "engine/Log.h"
#include "services/ServiceSettings.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

bool hasControlCharacter(const std::string& text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        lx::setLogSink([](const std::string& line) {
            if (hasControlCharacter(line)) {
                std::abort();  // outside text reached the log unescaped
            }
        });
        return true;
    }();
    (void)quiet;
    ServiceSettings settings;
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    while (std::getline(lines, line)) {
        settings.applyLine(line);
    }
    const bool addressesSound =
        settings.shareLink.size() <= ServiceSettings::kMaxAddressLength &&
        settings.shareImage.size() <= ServiceSettings::kMaxAddressLength &&
        (startsWith(settings.shareLink, "https://") || startsWith(settings.shareLink, "http://")) &&
        (settings.shareImage.empty() || startsWith(settings.shareImage, "https://") ||
         startsWith(settings.shareImage, "http://"));
    if (!addressesSound || settings.leaderboardId.empty() ||
        settings.leaderboardId.size() > ServiceSettings::kMaxNameLength || settings.videoSeconds < 0.0f ||
        settings.videoSeconds > 60.0f) {
        std::abort();
    }
    return 0;
}
