// The font of texts that name none. Rasterising its atlas takes one core
// some 80 ms, on the first frame that shows a text, so a start-up can have
// it built on a worker thread while the window opens.
#pragma once

#include "platform/ui/Font.h"

#include <memory>
#include <string>

namespace dt {

class DefaultFont {
public:
    // Starts building it on a worker thread, where threads run; call once,
    // from the thread that will take it.
    static void BuildEarly();
    // The font, waiting for the early build if one was started (and taking
    // it: the next call builds anew); null with an error.
    static std::shared_ptr<Font> Take(std::string& error);
};

}  // namespace dt
