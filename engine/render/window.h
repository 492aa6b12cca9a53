// Window: the SDL2 window and its OpenGL 3.3 core context (the subset OpenGL ES 3 also has).
// Owned by the Renderer service. In offscreen mode (headless runs that render) no window is
// shown: SDL's offscreen video driver supplies a pbuffer context, or, where that is missing, a
// hidden window of the default driver (an X server such as Xvfb).
//
// Settings read by FromSettings: window.width (1280), window.height (720), window.fullscreen
// (false), window.vsync (true), window.resizable (true), window.title ("Kickramp").
#pragma once

#include <memory>
#include <string>

namespace kr {

class Settings;

struct WindowOptions {
  std::string title = "Kickramp";
  int width = 1280;  // pixels; landscape by default
  int height = 720;
  bool fullscreen = false;  // desktop-sized borderless fullscreen
  bool vsync = true;
  bool resizable = true;
  bool offscreen = false;  // no visible window (headless runs that render)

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
