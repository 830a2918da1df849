#pragma once

#include <string>

#include "services/FacebookService.h"

// The desktop's social network: login and sharing always succeed; a share's text and link go to
// the clipboard (with a note saying so), and each share is appended as a record to "shares.txt"
// in the writable folder instead of going to a network.
class DesktopFacebook : public FacebookService {
public:
    static constexpr const char* kSharesFileName = "shares.txt";

    void setListener(FacebookListener* listener) override { listener_ = listener; }
    void removeListener() override { listener_ = nullptr; }
    bool isLoggedIn() override { return loggedIn_; }
    void login() override;
    void requestPublishPermissions(const std::vector<std::string>& permissions) override;
    void share(const FacebookShareInfo& info) override;

    // Back to logged out (tests).
    void logout() { loggedIn_ = false; }
    static std::string sharesFilePath();
    // The record a share writes: one "field: value" line each, values on one line, a blank line after.
    static std::string shareRecord(const FacebookShareInfo& info);
    // Appends the share's record to the shares file; false, with one log line, when it cannot.
    static bool appendRecord(const FacebookShareInfo& info);
    // What a share puts on the clipboard: its text, then its link.
    static std::string clipboardText(const FacebookShareInfo& info);

private:
    FacebookListener* listener_ = nullptr;
    bool loggedIn_ = false;
};
