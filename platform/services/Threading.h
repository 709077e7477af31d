// Whether this build has threads. The single-threaded web build has none
// (std::thread throws there): the worker pool and the background writer then
// do their work at once on the calling thread.
#pragma once

namespace dt {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace dt
