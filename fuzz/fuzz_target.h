// What every fuzz target shares: sanitizer findings that stop the run
// (UndefinedBehaviorSanitizer only reports by default, which libFuzzer
// would not count), and a scratch directory of its own per process (the
// tests' ScratchDir, removed with its contents when the process ends
// normally).
#pragma once

#include "scratch_dir.h"

// Read by the sanitizer runtime before main; UBSAN_OPTIONS still wins.
extern "C" const char* __ubsan_default_options() {
  return "halt_on_error=1:print_stacktrace=1";
}
