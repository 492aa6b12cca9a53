// Gl: the OpenGL entry points the renderer uses, loaded from the current context. Module-private:
// only engine/render .cpp files include it, so no public header sees the GL headers.
//
// The list keeps to what OpenGL ES 3.0 also has (no glClearDepth, no glPolygonMode, no
// immutable-format desktop extras), so a phone build swaps the loader, not the calls.
// The table is owned by the Renderer; nothing here is global.
#pragma once

#define GL_GLEXT_PROTOTYPES 1  // prototypes only feed decltype below; nothing links against them
#include <GL/glcorearb.h>

#include <string>

namespace kr {

#define KR_GL_FUNCTIONS(X)                                                                      \
  X(GetString) X(GetStringi) X(GetIntegerv) X(GetError) X(Viewport) X(Scissor) X(Enable)        \
  X(Disable) X(Clear) X(ClearColor) X(DepthFunc) X(DepthMask) X(ColorMask) X(BlendFunc)        \
  X(BlendFuncSeparate) X(CullFace) X(FrontFace) X(PolygonOffset) X(PixelStorei) X(ReadPixels)  \
  X(ReadBuffer) X(DrawBuffers) X(Finish)                                                        \
  X(GenTextures) X(DeleteTextures) X(BindTexture) X(TexImage2D) X(TexSubImage2D)               \
  X(TexParameteri) X(ActiveTexture) X(GenerateMipmap)                                          \
  X(GenBuffers) X(DeleteBuffers) X(BindBuffer) X(BufferData) X(BufferSubData)                  \
  X(GenVertexArrays) X(DeleteVertexArrays) X(BindVertexArray) X(EnableVertexAttribArray)       \
  X(VertexAttribPointer) X(DrawElements) X(DrawArrays)                                         \
  X(CreateShader) X(ShaderSource) X(CompileShader) X(GetShaderiv) X(GetShaderInfoLog)          \
  X(DeleteShader) X(CreateProgram) X(AttachShader) X(LinkProgram) X(GetProgramiv)              \
  X(GetProgramInfoLog) X(DeleteProgram) X(UseProgram) X(GetUniformLocation) X(Uniform1i)       \
  X(Uniform1f) X(Uniform2f) X(Uniform3f) X(Uniform4f) X(UniformMatrix3fv) X(UniformMatrix4fv)  \
  X(GenFramebuffers) X(DeleteFramebuffers) X(BindFramebuffer) X(FramebufferTexture2D)          \
  X(FramebufferRenderbuffer) X(GenRenderbuffers) X(DeleteRenderbuffers) X(BindRenderbuffer)    \
  X(RenderbufferStorage) X(RenderbufferStorageMultisample) X(CheckFramebufferStatus)           \
  X(BlitFramebuffer)

struct Gl {
#define KR_GL_DECLARE(name) decltype(&gl##name) name = nullptr;
  KR_GL_FUNCTIONS(KR_GL_DECLARE)
#undef KR_GL_DECLARE

  // Resolves every entry through `getProc` (SDL_GL_GetProcAddress or eglGetProcAddress).
  // False with the first missing name in `missing`.
  bool Load(void* (*getProc)(const char*), std::string& missing);
  // True when the context lists the extension (GL 3 style, through glGetStringi).
  bool HasExtension(const char* name) const;
};

}  // namespace kr
