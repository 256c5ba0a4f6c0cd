#pragma once

#include <string_view>

namespace qm {

// How many processors this process may run on.
class Processors
{
public:
    // The processors in this process's affinity mask (the machine's count when the mask cannot be
    // read), at least 1. Reads the mask on every call; it does not follow later changes by itself.
    static int count();
    // Tasks other than the caller's that the kernel has ready to run at this moment: the running count
    // of /proc/loadavg less the caller itself, 0 when it cannot be read. One bounded read per call.
    static int othersRunnable();
    // The same from the text of /proc/loadavg ("0.52 0.58 0.59 3/467 12345": the fourth field's
    // running count, less one); 0 when the text does not hold it.
    static int othersRunnableIn(std::string_view loadavg);
};

} // namespace qm
