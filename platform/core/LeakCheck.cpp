/*
 * Runs LeakSanitizer's check on request when Clang's feature test or GCC's macro reports
 * AddressSanitizer; otherwise the function is empty.
 */
#include "platform/core/LeakCheck.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DT_LEAK_CHECKER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define DT_LEAK_CHECKER 1
#endif

#ifdef DT_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace dt {

void CheckLeaksNow() {
#ifdef DT_LEAK_CHECKER
    __lsan_do_leak_check();
#endif
}

}  // namespace dt
