// Plays the game in a browser tab (the web build): the browser owns the frame
// loop and calls Frame at its display's rate with real frame times; the
// canvas's touches are the player's fingers; the trace goes to the page
// (Module.dtTrace), one JSON line a call. Hiding the tab pauses the game,
// showing it again resumes it.
#pragma once

#include "app/Options.h"

#include <memory>
#include <string>

namespace dt {

class AutoPlayer;
class BrowserCanvas;
class Engine;
class RenderSystem;
class Renderer;

class BrowserRunner {
public:
    explicit BrowserRunner(Options options);
    ~BrowserRunner();
    // Opens the canvas and loads the first scene; false with the reason when it cannot.
    bool Start(std::string& error);
    // One frame; false once the run is over (the autoplay bot is done).
    bool Frame(double nowMs);

private:
    void SetHidden(bool hidden);

    Options options_;
    std::unique_ptr<BrowserCanvas> canvas_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Engine> engine_;
    AutoPlayer* bot_ = nullptr;
    double lastMs_ = -1.0;
    bool hidden_ = false;
};

}  // namespace dt
