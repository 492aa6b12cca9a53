// SDL2, loaded the first time the engine needs it (a window, a game controller, a sensor): every
// SDL function the engine calls is defined here and forwards to the library, which is opened on the
// first call. A headless run never opens a window, so it never maps SDL2 and the fifty-odd desktop
// libraries it pulls in (X11, Wayland, PulseAudio, ALSA, D-Bus). When the library cannot be loaded,
// SDL_InitSubSystem fails and SDL_GetError says why, which the window's error reports.
// The definitions follow SDL's own declarations (SDL.h), so a signature that differs does not
// compile. A function the engine starts to call needs its line here, or the link fails.
#include <SDL.h>
#include <dlfcn.h>

#include <string>

#include "engine/core/system_library.h"
#include "engine/sdl/sdl.h"

namespace kr {

namespace {

constexpr const char* kSdlLibrary = KR_SDL2_SONAME;

const SystemLibrary& Library() {
  static const SystemLibrary library(kSdlLibrary, "SDL2");
  return library;
}

}  // namespace

bool SdlLoaded() {
  // RTLD_NOLOAD only looks: it opens nothing. The audio plugin may have loaded the library first.
  void* h = dlopen(kSdlLibrary, RTLD_LAZY | RTLD_NOLOAD);
  if (h) dlclose(h);  // drops the reference the look took
  return h != nullptr;
}

}  // namespace kr

// Asking about SDL's state does not load it: with the library not loaded nothing is initialised,
// there is nothing to shut down and no error but the load's own.
Uint32 SDLCALL SDL_WasInit(Uint32 flags) {
  if (!kr::SdlLoaded()) return 0;
  static const auto f = kr::Library().Resolve<decltype(&SDL_WasInit)>("SDL_WasInit");
  return f ? f(flags) : 0;
}

void SDLCALL SDL_QuitSubSystem(Uint32 flags) {
  if (!kr::SdlLoaded()) return;
  static const auto f = kr::Library().Resolve<decltype(&SDL_QuitSubSystem)>("SDL_QuitSubSystem");
  if (f) f(flags);
}

const char* SDLCALL SDL_GetError(void) {
  if (!kr::SdlLoaded()) return kr::Library().Error().c_str();
  static const auto f = kr::Library().Resolve<decltype(&SDL_GetError)>("SDL_GetError");
  return f ? f() : "";
}

SDL_Window * SDLCALL SDL_CreateWindow(const char *title, int x, int y, int w, int h, Uint32 flags) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_CreateWindow)>("SDL_CreateWindow");
  if (f) return f(title, x, y, w, h, flags);
  return {};
}

void SDLCALL SDL_DestroyWindow(SDL_Window * window) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_DestroyWindow)>("SDL_DestroyWindow");
  if (f) f(window);
}

void SDLCALL SDL_DisableScreenSaver(void) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_DisableScreenSaver)>("SDL_DisableScreenSaver");
  if (f) f();
}

void SDLCALL SDL_EnableScreenSaver(void) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_EnableScreenSaver)>("SDL_EnableScreenSaver");
  if (f) f();
}

SDL_GLContext SDLCALL SDL_GL_CreateContext(SDL_Window * window) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_GL_CreateContext)>("SDL_GL_CreateContext");
  if (f) return f(window);
  return {};
}

void SDLCALL SDL_GL_DeleteContext(SDL_GLContext context) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_GL_DeleteContext)>("SDL_GL_DeleteContext");
  if (f) f(context);
}

void SDLCALL SDL_GL_GetDrawableSize(SDL_Window * window, int *w, int *h) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_GL_GetDrawableSize)>("SDL_GL_GetDrawableSize");
  if (f) f(window, w, h);
}

void * SDLCALL SDL_GL_GetProcAddress(const char *proc) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_GL_GetProcAddress)>("SDL_GL_GetProcAddress");
  if (f) return f(proc);
  return {};
}

int SDLCALL SDL_GL_MakeCurrent(SDL_Window * window, SDL_GLContext context) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_GL_MakeCurrent)>("SDL_GL_MakeCurrent");
  if (f) return f(window, context);
  return -1;
}

int SDLCALL SDL_GL_SetAttribute(SDL_GLattr attr, int value) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_GL_SetAttribute)>("SDL_GL_SetAttribute");
  if (f) return f(attr, value);
  return -1;
}

int SDLCALL SDL_GL_SetSwapInterval(int interval) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_GL_SetSwapInterval)>("SDL_GL_SetSwapInterval");
  if (f) return f(interval);
  return -1;
}

void SDLCALL SDL_GL_SwapWindow(SDL_Window * window) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_GL_SwapWindow)>("SDL_GL_SwapWindow");
  if (f) f(window);
}

void SDLCALL SDL_GameControllerClose(SDL_GameController *gamecontroller) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_GameControllerClose)>("SDL_GameControllerClose");
  if (f) f(gamecontroller);
}

Sint16 SDLCALL SDL_GameControllerGetAxis(SDL_GameController *gamecontroller, SDL_GameControllerAxis axis) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_GameControllerGetAxis)>("SDL_GameControllerGetAxis");
  if (f) return f(gamecontroller, axis);
  return {};
}

SDL_Joystick * SDLCALL SDL_GameControllerGetJoystick(SDL_GameController *gamecontroller) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_GameControllerGetJoystick)>("SDL_GameControllerGetJoystick");
  if (f) return f(gamecontroller);
  return {};
}

const char * SDLCALL SDL_GameControllerName(SDL_GameController *gamecontroller) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_GameControllerName)>("SDL_GameControllerName");
  if (f) return f(gamecontroller);
  return {};
}

SDL_GameController * SDLCALL SDL_GameControllerOpen(int joystick_index) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_GameControllerOpen)>("SDL_GameControllerOpen");
  if (f) return f(joystick_index);
  return {};
}

const char * SDLCALL SDL_GetCurrentVideoDriver(void) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_GetCurrentVideoDriver)>("SDL_GetCurrentVideoDriver");
  if (f) return f();
  return {};
}

SDL_Window * SDLCALL SDL_GetWindowFromID(Uint32 id) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_GetWindowFromID)>("SDL_GetWindowFromID");
  if (f) return f(id);
  return {};
}

void SDLCALL SDL_GetWindowSize(SDL_Window * window, int *w, int *h) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_GetWindowSize)>("SDL_GetWindowSize");
  if (f) f(window, w, h);
}

int SDLCALL SDL_InitSubSystem(Uint32 flags) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_InitSubSystem)>("SDL_InitSubSystem");
  if (f) return f(flags);
  return -1;
}

SDL_bool SDLCALL SDL_IsGameController(int joystick_index) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_IsGameController)>("SDL_IsGameController");
  if (f) return f(joystick_index);
  return {};
}

SDL_JoystickID SDLCALL SDL_JoystickInstanceID(SDL_Joystick *joystick) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_JoystickInstanceID)>("SDL_JoystickInstanceID");
  if (f) return f(joystick);
  return {};
}

int SDLCALL SDL_NumSensors(void) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_NumSensors)>("SDL_NumSensors");
  if (f) return f();
  return {};
}

int SDLCALL SDL_PollEvent(SDL_Event * event) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_PollEvent)>("SDL_PollEvent");
  if (f) return f(event);
  return {};
}

SDL_bool SDLCALL SDL_ResetHint(const char *name) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_ResetHint)>("SDL_ResetHint");
  if (f) return f(name);
  return {};
}

void SDLCALL SDL_SensorClose(SDL_Sensor *sensor) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_SensorClose)>("SDL_SensorClose");
  if (f) f(sensor);
}

int SDLCALL SDL_SensorGetData(SDL_Sensor *sensor, float *data, int num_values) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_SensorGetData)>("SDL_SensorGetData");
  if (f) return f(sensor, data, num_values);
  return -1;
}

SDL_SensorType SDLCALL SDL_SensorGetDeviceType(int device_index) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_SensorGetDeviceType)>("SDL_SensorGetDeviceType");
  if (f) return f(device_index);
  return {};
}

SDL_Sensor * SDLCALL SDL_SensorOpen(int device_index) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_SensorOpen)>("SDL_SensorOpen");
  if (f) return f(device_index);
  return {};
}

SDL_bool SDLCALL SDL_SetHint(const char *name, const char *value) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_SetHint)>("SDL_SetHint");
  if (f) return f(name, value);
  return {};
}

SDL_bool SDLCALL SDL_SetHintWithPriority(const char *name, const char *value, SDL_HintPriority priority) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_SetHintWithPriority)>("SDL_SetHintWithPriority");
  if (f) return f(name, value, priority);
  return {};
}

int SDLCALL SDL_SetWindowFullscreen(SDL_Window * window, Uint32 flags) {
  static const auto f = kr::Library().Resolve<decltype(&SDL_SetWindowFullscreen)>("SDL_SetWindowFullscreen");
  if (f) return f(window, flags);
  return -1;
}

