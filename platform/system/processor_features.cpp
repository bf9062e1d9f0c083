#include "platform/system/processor_features.h"

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace platform {

namespace {

bool askProcessorForAvx2() {
#if defined(__x86_64__)
  // Every cpuid leaves a virtual machine for the host (some 8 us here): each leaf is asked once.
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  __cpuid(0, eax, ebx, ecx, edx);
  if (eax < 7) return false;
  __cpuid(1, eax, ebx, ecx, edx);
  constexpr unsigned OsSavesRegisters = 1u << 27, Avx = 1u << 28;
  if ((ecx & (OsSavesRegisters | Avx)) != (OsSavesRegisters | Avx)) return false;
  // The system must save the vector registers' upper halves (XCR0 bits 1 and 2).
  unsigned low = 0, high = 0;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  if ((low & 6u) != 6u) return false;
  __cpuid_count(7, 0, eax, ebx, ecx, edx);
  constexpr unsigned Avx2 = 1u << 5;
  return (ebx & Avx2) != 0;
#else
  return false;
#endif
}

}  // namespace

bool processorHasAvx2() {
  static const bool avx2 = askProcessorForAvx2();
  return avx2;
}

}  // namespace platform
