#pragma once
// The game's application object: the backend calls these life-cycle hooks on the main thread.
namespace lx {

class Application {
public:
    Application();
    virtual ~Application();
    // The one application object (set by the constructor).
    static Application* getInstance();

    // Launch: set up the view, resolution, search folders and the first scene. False aborts.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app goes to the background (window minimised, phone screen off).
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace lx
