// The web build's entry point. The page passes its URL's query as the command
// line (?seed=7&autoplay → --seed 7 --autoplay), has loaded the data folder
// from IndexedDB before this runs, and then the browser calls the frame loop.
// A few probes let the page's tests find things on the screen.
#include "app/BrowserRunner.h"
#include "app/Options.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/ScriptClick.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<dt::BrowserRunner> g_runner;
std::string g_answer;

void Frame() {
    if (!g_runner->Frame(emscripten_get_now())) emscripten_cancel_main_loop();
}

}  // namespace

// "x,y": the centre of the first active button bound to op, in canvas pixels
// from the bottom left; "" when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dt_button_center(const char* op) {
    dt::Vec2 centre{0.0f};
    g_answer.clear();
    if (dt::Engine::HasCurrent() && dt::FindBoundButtonCenter(op, nullptr, centre).empty())
        g_answer = std::to_string(centre.x) + "," + std::to_string(centre.y);
    return g_answer.c_str();
}

// "x,y,z": where the active object of that name or path is in the world; "" when none is.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dt_object_position(const char* nameOrPath) {
    g_answer.clear();
    dt::Scene* scene = dt::Engine::HasCurrent() ? dt::Engine::Current().activeScene() : nullptr;
    if (dt::GameObject* object = scene ? scene->Find(nameOrPath) : nullptr) {
        dt::Vec3 p = object->transform().position();
        g_answer = std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
    }
    return g_answer.c_str();
}

int main(int argc, char** argv) {
    dt::Options options;
    int exitCode = 0;
    if (!dt::ParseOptionsOrSay(argc, argv, options, exitCode)) return exitCode;
    if (options.assetsDir.empty()) options.assetsDir = "/assets";  // packed with the build
    options.dataDir = "/data";  // IndexedDB, mounted by the page
    g_runner = std::make_unique<dt::BrowserRunner>(options);
    std::string error;
    if (!g_runner->Start(error)) {
        std::fprintf(stderr, "dinothaw: %s\n", error.c_str());
        return 1;
    }
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
