#pragma once

#include <string>
#include <vector>

class FacebookListener;

// What a share posts: a link with a title, a text and a picture address.
struct FacebookShareInfo {
    int type = 1;
    std::string link;
    std::string title;
    std::string text;
    std::string image;
};

// The social-network service. Its answers arrive later, on the main thread, through the listener.
class FacebookService {
public:
    virtual ~FacebookService() = default;

    virtual void initialise() {}
    // One listener at a time; a new one replaces the old.
    virtual void setListener(FacebookListener* listener) = 0;
    virtual void removeListener() = 0;
    virtual bool isLoggedIn() = 0;
    // Starts the service's own login; FacebookListener::onLogin reports the end.
    virtual void login() = 0;
    virtual void requestPublishPermissions(const std::vector<std::string>& permissions) = 0;
    virtual void share(const FacebookShareInfo& info) = 0;
};
