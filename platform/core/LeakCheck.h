// Under AddressSanitizer, looks for leaks now instead of at exit, and then
// not again: at exit Mesa unloads its GL driver first, and the checker would
// report the driver's last allocations as leaks it cannot name. The game
// calls this as its last step; without the sanitizer it does nothing.
#pragma once

namespace dt {

void CheckLeaksNow();

}  // namespace dt
