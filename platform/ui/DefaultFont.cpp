/*
 * Builds the default font, on another thread if BuildEarly ran first, and hands out the font and
 * its error text through Take.
 */
#include "platform/ui/DefaultFont.h"

#include <future>
#include <utility>

namespace dt {

namespace {
struct Built {
    std::shared_ptr<Font> font;
    std::string error;
};

Built Build() {
    Built b;
    b.font = Font::FromFile(DT_DEFAULT_FONT, b.error);
    return b;
}

std::future<Built> g_early;
}  // namespace

void DefaultFont::BuildEarly() {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    // Keeps a second call from starting another build while one waits to be taken; overwriting
    // that future would also block until its build ended.
    if (!g_early.valid()) g_early = std::async(std::launch::async, Build);
#endif
}

std::shared_ptr<Font> DefaultFont::Take(std::string& error) {
    Built b = g_early.valid() ? g_early.get() : Build();
    error = std::move(b.error);
    return std::move(b.font);
}

}  // namespace dt
