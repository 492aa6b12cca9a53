/*
 * Fills the function table one entry at a time from the caller's loader, stopping at the first
 * null, and answers extension queries through that same table, so HasExtension needs a successful
 * Load before it.
 */
#include "engine/render/gl_functions.h"

#include <cstring>

namespace kr {

bool Gl::Load(void* (*getProc)(const char*), std::string& missing) {
#define KR_GL_LOAD(name)                                                   \
  name = reinterpret_cast<decltype(name)>(getProc("gl" #name));            \
  if (!name) {                                                             \
    missing = "gl" #name;                                                  \
    return false;                                                          \
  }
  KR_GL_FUNCTIONS(KR_GL_LOAD)
#undef KR_GL_LOAD
  return true;
}

bool Gl::HasExtension(const char* name) const {
  GLint n = 0;
  GetIntegerv(GL_NUM_EXTENSIONS, &n);
  for (GLint i = 0; i < n; ++i) {
    const char* e = reinterpret_cast<const char*>(GetStringi(GL_EXTENSIONS, GLuint(i)));
    // The whole name must match; a listed name that merely starts with the wanted one does not
    // count.
    if (e && std::strcmp(e, name) == 0) return true;
  }
  return false;
}

}  // namespace kr
