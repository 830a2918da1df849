#include "services/DesktopFacebook.h"

#include <fstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "services/FacebookListener.h"
#include "services/ServiceQueue.h"

namespace {

// A value stays on its line, so that a text with line breaks cannot forge another field.
std::string oneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        if (c == '\\') {
            line += "\\\\";
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else {
            line += c;
        }
    }
    return line;
}

}  // namespace

void DesktopFacebook::login() {
    loggedIn_ = true;
    ServiceQueue::post([this] {
        if (listener_ != nullptr) {
            listener_->onLogin(true, "logged in on the desktop");
        }
    });
}

void DesktopFacebook::requestPublishPermissions(const std::vector<std::string>& /*permissions*/) {
    ServiceQueue::post([this] {
        if (listener_ != nullptr) {
            listener_->onPermission(true, "granted on the desktop");
        }
    });
}

std::string DesktopFacebook::sharesFilePath() {
    return lx::FileUtils::getInstance()->getWritablePath() + kSharesFileName;
}

std::string DesktopFacebook::shareRecord(const FacebookShareInfo& info) {
    return "type: " + std::to_string(info.type) + "\nlink: " + oneLine(info.link) + "\ntitle: " + oneLine(info.title) +
           "\ntext: " + oneLine(info.text) + "\nimage: " + oneLine(info.image) + "\n\n";
}

void DesktopFacebook::share(const FacebookShareInfo& info) {
    const std::string path = sharesFilePath();
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << shareRecord(info);
    out.flush();
    const bool written = static_cast<bool>(out);
    if (!written) {
        lx::log("DesktopFacebook: Can not write %s", path.c_str());
    }
    ServiceQueue::post([this, written] {
        if (listener_ == nullptr) {
            return;
        }
        if (written) {
            listener_->onSharedSuccess("shared on the desktop");
        } else {
            listener_->onSharedFailed("the share could not be written");
        }
    });
}
