#include "engine/render/window.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/settings.h"
#include "engine/sdl/sdl.h"

namespace kr {

namespace {

constexpr int kGlxRendererVideoMemoryMesa = 0x8187;  // GLX_RENDERER_VIDEO_MEMORY_MESA, megabytes
using GlxQueryRendererInteger = int (*)(int attribute, unsigned int* value);

void* GetProc(const char* name) { return SDL_GL_GetProcAddress(name); }

// Brings SDL video up on `driver` (null: SDL's own choice). The hint is restored afterwards so
// this process-wide SDL setting does not outlive the call.
bool InitVideo(const char* driver, std::string& error) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // The game is played in landscape only; a phone turns the window with the device either way.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  // Android's back key reaches the game as SDL_SCANCODE_AC_BACK instead of closing the activity.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (driver) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
  bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!ok) error = std::string("SDL video (") + (driver ? driver : "default") + "): " + SDL_GetError();
  if (driver) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  return ok;
}

}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool offscreen = false;
  bool fullscreen = false;
  bool owns_video = false;  // this window brought SDL video up and takes it down
  GlFlavour flavour = GlFlavour::Core33;
  std::string driver;
};

WindowOptions WindowOptions::FromSettings(const Settings& s) {
  WindowOptions o;
  o.title = s.GetString("window.title", o.title);
  o.width = int(s.GetInt("window.width", o.width));
  o.height = int(s.GetInt("window.height", o.height));
  o.fullscreen = s.GetBool("window.fullscreen", o.fullscreen);
  o.vsync = s.GetBool("window.vsync", o.vsync);
  o.resizable = s.GetBool("window.resizable", o.resizable);
  if (o.width < 64) o.width = 1280;
  if (o.height < 64) o.height = 720;
  const std::string gl = s.GetString("render.gl", "");
  if (gl == "core") o.gl = GlFlavour::Core33;
  else if (gl == "es3") o.gl = GlFlavour::Es30;
  else if (!gl.empty())
    o.glProblem = "settings: render.gl \"" + gl + "\" is not \"core\" or \"es3\"; using the platform's " +
                  (kPlatformGl == GlFlavour::Es30 ? "\"es3\"" : "\"core\"");
  return o;
}

Window::Window() : impl_(std::make_unique<Impl>()) {}

Window::~Window() {
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  if (impl_->owns_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string& error) {
  std::unique_ptr<Window> w(new Window());
  Impl& d = *w->impl_;
  d.offscreen = o.offscreen;
  const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  // An explicit SDL_VIDEODRIVER in the environment always wins.
  const bool envDriver = std::getenv("SDL_VIDEODRIVER") != nullptr;
  std::string firstError;
  bool up = wasUp;
  if (!up && o.offscreen && !envDriver) up = InitVideo("offscreen", firstError);
  if (!up) up = InitVideo(nullptr, error);
  if (!up) {
    if (!firstError.empty()) error = firstError + "; " + error;
    return nullptr;
  }
  d.owns_video = !wasUp;
  d.driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?";

  const bool es = o.gl == GlFlavour::Es30;
  d.flavour = o.gl;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The 3D frame has its own depth buffer; the default framebuffer only receives the final image.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.offscreen) flags |= SDL_WINDOW_HIDDEN;
  if (o.resizable && !o.offscreen) flags |= SDL_WINDOW_RESIZABLE;
  if (o.fullscreen && !o.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  d.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!d.window) {
    error = "window (" + d.driver + " driver): " + SDL_GetError();
    return nullptr;
  }
  d.fullscreen = o.fullscreen && !o.offscreen;
  d.context = SDL_GL_CreateContext(d.window);
  if (!d.context) {
    error = std::string(es ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " context (" + d.driver + " driver): " + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(d.window, d.context);
  w->SetVsync(o.vsync && !o.offscreen);
  return w;
}

void Window::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(impl_->window, &width, &height);
  if (width <= 0 || height <= 0) SDL_GetWindowSize(impl_->window, &width, &height);
}

void Window::Present() { SDL_GL_SwapWindow(impl_->window); }

void Window::SetFullscreen(bool on) {
  if (impl_->offscreen) return;
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) impl_->fullscreen = on;
}

bool Window::Fullscreen() const { return impl_->fullscreen; }

bool Window::SetVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

bool Window::Offscreen() const { return impl_->offscreen; }

const std::string& Window::VideoDriver() const { return impl_->driver; }

GlFlavour Window::Flavour() const { return impl_->flavour; }

Window::GlLoader Window::Loader() const { return &GetProc; }

int Window::MesaVideoMemoryMB() const {
  // The GLX entry point only means something for a GLX context, which only the x11 driver makes.
  if (impl_->driver != "x11") return 0;
  auto query = reinterpret_cast<GlxQueryRendererInteger>(SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA"));
  unsigned int mb = 0;
  if (query && query(kGlxRendererVideoMemoryMesa, &mb)) return int(mb);
  return 0;
}

}  // namespace kr
