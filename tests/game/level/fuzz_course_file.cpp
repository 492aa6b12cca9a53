// Fuzz target of the course file reader (clang's libFuzzer): any bytes as a course file must give a
// course or an error naming the file, never a crash, an abort or a read out of bounds.
//
// From the repository root, with a new folder for the corpus it grows:
//   fuzz_course_file NEW_DIR content/levels
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/level/course.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  kickramp::Course course;
  std::string error;
  if (!kickramp::ParseCourse(text, "levels/fuzz.json", course, error) && error.rfind("levels/fuzz.json", 0) != 0)
    __builtin_trap();  // every error names the file
  return 0;
}
