// What the processor offers beyond the instruction set the programs are built for, for the scans
// that have a wider form.
#pragma once

namespace platform {

// Whether the processor runs AVX2 instructions and the system saves their registers. Asked of the
// processor at the first call only, never before main: the compiler's own test links in a start-up
// routine that questions it at every start, whether a wider scan is ever run or not.
bool processorHasAvx2();

}  // namespace platform
