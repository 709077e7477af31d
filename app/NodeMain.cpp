// dinothaw-node: the web build's headless runner under node, on the host's
// files (NODERAWFS). The same runner, seed and script as the desktop's
// `dinothaw --headless`, to hold the two builds' traces side by side.
#include "app/HeadlessRunner.h"
#include "app/Options.h"

#include <cstdio>

int main(int argc, char** argv) {
    dt::Options options;
    int exitCode = 0;
    if (!dt::ParseOptionsOrSay(argc, argv, options, exitCode)) return exitCode;
    if (!options.screenshots.empty() || !options.momentShots.empty()) {
        std::fprintf(stderr, "dinothaw-node: no screenshots under node\n");
        return 2;
    }
    return dt::HeadlessRunner(options).Run();
}
