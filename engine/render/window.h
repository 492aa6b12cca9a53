// Window: the SDL2 window and its OpenGL context: OpenGL 3.3 core (the subset OpenGL ES 3 also
// has) or OpenGL ES 3.0, as render.gl says ("core", the desktop default, or "es3", a phone's).
// Owned by the Renderer service. In offscreen mode (headless runs that render) no window is
// shown: SDL's offscreen video driver supplies a pbuffer context, or, where that is missing, a
// hidden window of the default driver (an X server such as Xvfb).
//
// Settings read by FromSettings: window.width (1280), window.height (720), window.fullscreen
// (false), window.vsync (true), window.resizable (true), window.title ("Kickramp"), render.gl
// ("core" on desktops, "es3" on Android; another value is named in GlProblem and the default used).
#pragma once

#include <memory>
#include <string>

namespace kr {

class Settings;

enum class GlFlavour { Core33, Es30 };

struct WindowOptions {
  std::string title = "Kickramp";
  int width = 1280;  // pixels; landscape by default
  int height = 720;
  bool fullscreen = false;  // desktop-sized borderless fullscreen
  bool vsync = true;
  bool resizable = true;
  bool offscreen = false;  // no visible window (headless runs that render)
  GlFlavour gl = kPlatformGl;
  std::string glProblem;  // set by FromSettings when render.gl names no flavour

#ifdef __ANDROID__
  static constexpr GlFlavour kPlatformGl = GlFlavour::Es30;
#else
  static constexpr GlFlavour kPlatformGl = GlFlavour::Core33;
#endif

  static WindowOptions FromSettings(const Settings& settings);
};

class Window {
 public:
  using GlLoader = void* (*)(const char*);

  // Initialises SDL video and creates the window and the context (made current). Null with
  // `error` saying what failed and which driver was tried.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Pixels of the drawing surface (may exceed the window size on high-density displays).
  void DrawableSize(int& width, int& height) const;
  // Shows the frame drawn into the default framebuffer.
  void Present();
  void SetFullscreen(bool on);
  bool Fullscreen() const;
  // False when the driver refuses to change the swap interval.
  bool SetVsync(bool on);
  bool Offscreen() const;
  const std::string& VideoDriver() const;
  GlFlavour Flavour() const;
  // Resolves GL entry points of the current context.
  GlLoader Loader() const;
  // Megabytes of video memory from GLX_MESA_query_renderer, when the context is a GLX one that
  // has it; 0 otherwise.
  int MesaVideoMemoryMB() const;

 private:
  Window();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kr
