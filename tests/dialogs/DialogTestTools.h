/*
 * Helpers for the dialog tests: a typed search through a node tree and a fake of two outside
 * services. The fake puts itself in place of both on construction, writes requests down as text in
 * the order made, and leaves replies to the test, which calls the stored listener itself. Its
 * destructor takes it out again.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"
#include "services/FacebookListener.h"
#include "services/FacebookService.h"
#include "services/RatingService.h"
#include "services/ServicePlugins.h"

// Every node of type T under `root`, depth first in child order.
template <typename T>
std::vector<T*> findAll(lx::Node* root) {
    std::vector<T*> found;
    // The root itself counts as a match, and a matching node's children are searched too.
    if (auto* match = dynamic_cast<T*>(root)) {
        found.push_back(match);
    }
    for (lx::Node* child : root->getChildren()) {
        for (T* inner : findAll<T>(child)) {
            found.push_back(inner);
        }
    }
    return found;
}

// Stands in for the social network and the rating prompt, remembering what was asked.
class FakeServices : public FacebookService, public RatingService {
public:
    FakeServices() {
        ServicePlugins::setFacebook(this);
        ServicePlugins::setRating(this);
    }
    ~FakeServices() override {
        // Without this the registered pointer would outlive the object.
        ServicePlugins::setFacebook(nullptr);
        ServicePlugins::setRating(nullptr);
    }

    void setListener(FacebookListener* l) override { listener = l; }
    void removeListener() override { listener = nullptr; }
    bool isLoggedIn() override { return loggedIn; }
    void login() override { calls.push_back("login"); }
    void requestPublishPermissions(const std::vector<std::string>& names) override {
        // Names after the first are left out of the record.
        calls.push_back("permissions " + (names.empty() ? std::string() : names.front()));
    }
    void share(const FacebookShareInfo& info) override {
        calls.push_back("share");
        shared = info;
    }
    void show(bool force) override { calls.push_back(force ? "rate true" : "rate false"); }

    FacebookListener* listener = nullptr;
    bool loggedIn = false;
    std::vector<std::string> calls;
    FacebookShareInfo shared;
};
