// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/program_end.h"

#include <unistd.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define ZURARIO_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZURARIO_LEAK_CHECK 1
#endif
#endif
#ifdef ZURARIO_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

#ifdef ZURARIO_LEAK_CHECK
// Fontconfig keeps its caches where the leak check cannot follow the pointers while the
// application object still holds them (they are released in its teardown, which is not run).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

namespace windows {

void endProcess(int status) {
    std::fflush(nullptr);
#ifdef ZURARIO_LEAK_CHECK
    // What the application object still holds is reachable, so only real leaks are reported.
    __lsan_do_leak_check();
#endif
    ::_exit(status);
}

}  // namespace windows
