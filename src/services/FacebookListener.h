#pragma once

#include <string>

// Receives the social-network service's answers. Every event has an empty default, so a
// listener overrides only those it acts on.
class FacebookListener {
public:
    virtual ~FacebookListener() = default;

    // A login started by FacebookService::login has ended, successfully or not.
    virtual void onLogin(bool /*loggedIn*/, const std::string& /*message*/) {}
    virtual void onPermission(bool /*granted*/, const std::string& /*message*/) {}
    virtual void onAPI(const std::string& /*tag*/, const std::string& /*jsonData*/) {}
    virtual void onSharedSuccess(const std::string& /*message*/) {}
    virtual void onSharedFailed(const std::string& /*message*/) {}
    virtual void onSharedCancel() {}
    virtual void onFetchFriends(bool /*ok*/, const std::string& /*message*/) {}
    virtual void onRequestInvitableFriends(const std::string& /*jsonData*/) {}
    virtual void onInviteFriendsWithInviteIdsResult(bool /*ok*/, const std::string& /*message*/) {}
    virtual void onInviteFriendsResult(bool /*ok*/, const std::string& /*message*/) {}
    virtual void onGetUserInfo(const std::string& /*jsonData*/) {}
};
