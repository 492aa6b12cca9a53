// CPU time of the calling thread, for frame-cost figures (benchmarks, scripts). Unlike wall time it
// leaves out the time the thread waits (for the graphics driver's threads, for a busy machine).
#pragma once

namespace kr {

// Milliseconds of CPU time the calling thread has used since it started. A system call on Linux
// (about a microsecond): read it per frame, not per object.
double ThreadCpuMilliseconds();

}  // namespace kr
