// How many processors this process may run on: the ones its affinity mask allows (taskset, a
// container's cpuset), not every processor the machine has, so that work cut into one piece a
// processor does not crowd pieces onto a processor it was not given.
#pragma once

namespace platform {

// At least 1.
int usableProcessors();

}  // namespace platform
