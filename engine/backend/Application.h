#pragma once

namespace engine {

// Bits of the drawing surface an application asks for before the surface exists.
struct SurfaceAttributes {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

// The application object the back ends drive. They call, in this order over the life of the
// process: getSurfaceAttributes() once, applicationDidFinishLaunching() once, then any number
// of applicationDidEnterBackground() / applicationWillEnterForeground() pairs.
class Application {
public:
    virtual ~Application() = default;

    virtual SurfaceAttributes getSurfaceAttributes() const { return {}; }
    // Sets the director up and runs the first scene. The back end has put a view into the
    // director already when it wants one of its own (headless), otherwise the application
    // creates the window view.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
