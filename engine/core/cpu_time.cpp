/*
 * Reads the per-thread POSIX clock and joins seconds and nanoseconds into milliseconds.
 */
#include "engine/core/cpu_time.h"

#include <ctime>

namespace kr {

double ThreadCpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

}  // namespace kr
