#pragma once

#include "GameTestWorld.h"
#include "services/DesktopFacebook.h"
#include "services/DesktopGameCenter.h"
#include "services/ServicePlugins.h"
#include "services/ServiceQueue.h"
#include "services/ServiceSettings.h"

// A game test world whose services start as a fresh process's would: desktop stand-ins,
// logged out, settings read from the world's own writable folder, nothing queued.
class ServiceTestWorld : public GameTestWorld {
public:
    ServiceTestWorld() { resetServices(); }
    ~ServiceTestWorld() { resetServices(); }

    static void resetServices() {
        ServiceQueue::clear();
        ServiceSettings::reset();
        ServicePlugins::setAdColony(nullptr);
        ServicePlugins::setFacebook(nullptr);
        ServicePlugins::setRating(nullptr);
        ServicePlugins::desktopFacebook().logout();
        DesktopGameCenter::signOut();
    }
};
