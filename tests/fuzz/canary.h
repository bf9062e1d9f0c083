// A planted fault that shows a fuzz target reaching deep into the code it drives: in a build with
// PAGEWALK_FUZZ_CANARY, the target crashes when the code under test gives back the rare result
// named here, and reports which canary it was. In every other build the check is not compiled.
#pragma once

#ifdef PAGEWALK_FUZZ_CANARY
#include <cstdio>
#include <cstdlib>
#define FUZZ_CANARY(reached, name)                         \
  do {                                                     \
    if (reached) {                                         \
      std::fprintf(stderr, "fuzz canary found: %s\n", name); \
      std::abort();                                        \
    }                                                      \
  } while (false)
#else
#define FUZZ_CANARY(reached, name) \
  do {                             \
  } while (false)
#endif
