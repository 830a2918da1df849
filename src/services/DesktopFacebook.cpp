#include "services/DesktopFacebook.h"

#include <fstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "progress/GameInfo.h"
#include "services/CopiedNote.h"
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

std::string DesktopFacebook::clipboardText(const FacebookShareInfo& info) {
    return info.link.empty() ? info.text : info.text + " " + info.link;
}

bool DesktopFacebook::appendRecord(const FacebookShareInfo& info) {
    const std::string path = sharesFilePath();
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << shareRecord(info);
    out.flush();
    if (!out) {
        lx::log("DesktopFacebook: Can not write %s", path.c_str());
        return false;
    }
    return true;
}

// A desktop has no network to post to: the text and the link go to the clipboard for the
// player to paste wherever they like, and a note says so.
void DesktopFacebook::share(const FacebookShareInfo& info) {
    lx::Platform::setClipboardText(clipboardText(info));
    CopiedNote::show();
    // The record of shares is this program's only while it holds the data folder; the share
    // itself is on the clipboard either way.
    const bool written = !GameInfo::mayWriteDataFolder() || appendRecord(info);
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
