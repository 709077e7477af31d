/*
 * Holds the one queue shared by producers and renderer, built on first use.
 */
#include "platform/render/RenderQueue.h"

namespace dt {

RenderQueue& RenderQueue::Current() {
    static RenderQueue queue;
    return queue;
}

}  // namespace dt
