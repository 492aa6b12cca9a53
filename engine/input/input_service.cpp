/*
 * Turns SDL events and injected input into per-frame state: keys, mouse buttons, touches, axes,
 * tilt and an ordered list of pointer actions. Most injection calls append a raw event to queue_,
 * while SetAxis and SetTilt store a value directly. BeginFrame clears the last frame's edges,
 * takes the queue, adds SDL's events when video is up, applies them in order and then updates axes
 * and tilt. Real and injected events therefore share the same Apply path. The getters report that
 * state until the next BeginFrame.
 */
#include "engine/input/input_service.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/sdl/sdl.h"
#include "engine/surface/screen.h"

namespace kr {

namespace {

constexpr float kAxisRate = 3.0f;           // units per real second, in and out
constexpr float kStickDeadZone = 0.19f;     // of full deflection
constexpr float kStandardGravity = 9.80665f;

int KeyIndex(Key k) { return static_cast<int>(k); }

Key KeyFromScancode(SDL_Scancode sc) {
  // SDL numbers these keys consecutively, so an offset is enough: SDL_SCANCODE_C is 2 past A and
  // gives Key::A + 2. Key must keep A to Z, Num1 to Num9 and F1 to F12 consecutive in the same
  // order.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return static_cast<Key>(KeyIndex(Key::A) + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<Key>(KeyIndex(Key::Num1) + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return static_cast<Key>(KeyIndex(Key::F1) + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    // SDL places 0 after 9, outside the 1 to 9 range handled above.
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;  // a phone's back key
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    default: return Key::None;
  }
}

// Controller buttons become ordinary key events and share one held flag with the keyboard key, so
// pressing one while the other is held raises no second down edge.
Key KeyFromPadButton(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START: return Key::Enter;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK: return Key::Escape;
    default: return Key::None;
  }
}

float StickValue(Sint16 raw) {
  float v = raw / 32767.0f;
  // The dead zone cuts without rescaling: raw 6000 is 0.183 and reads 0, while raw 7000 reads
  // 0.214.
  if (std::fabs(v) < kStickDeadZone) return 0;
  // The raw range reaches -32768, which divides to slightly below -1.
  return std::clamp(v, -1.0f, 1.0f);
}

// A window position (SDL's pixels, y down) in screen pixels (y up), through the window's scale.
Vec2 WindowToScreen(const ScreenInfo* screen, Uint32 windowId, float x, float y) {
  int ww = 0, wh = 0;
  if (SDL_Window* w = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(w, &ww, &wh);
  float sx = 1, sy = 1;
  int height = wh;
  // With a 400x300 window and an 800x600 screen both scales are 2, and a click at (100, 50)
  // becomes (200, 600 - 100) = (200, 500). Without a ScreenInfo the scale stays 1 and y is flipped
  // on the window's own height.
  if (screen && ww > 0 && wh > 0) {
    sx = float(screen->width) / float(ww);
    sy = float(screen->height) / float(wh);
    height = screen->height;
  }
  return Vec2{x * sx, float(height) - y * sy};
}

// A mouse or finger event as a raw event in screen pixels; false for what the game does not use
// (a finger's imitation mouse events, buttons other than the three).
bool PointerEventFromSdl(const SDL_Event& ev, const ScreenInfo* screen, InputService::RawEvent& r) {
  using RawEvent = InputService::RawEvent;
  switch (ev.type) {
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return false;  // a finger, reported as a finger
      r.type = RawEvent::Type::PointerMove;
      r.pos = WindowToScreen(screen, ev.motion.windowID, float(ev.motion.x), float(ev.motion.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // The same contact also arrives as a finger event and would otherwise count twice.
      if (ev.button.which == SDL_TOUCH_MOUSEID) return false;
      // SDL numbers the buttons left, middle, right; here right is 1 and middle is 2, so they are
      // matched by name.
      int b = ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1 : ev.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      if (b < 0) return false;
      r.type = ev.type == SDL_MOUSEBUTTONDOWN ? RawEvent::Type::PointerDown : RawEvent::Type::PointerUp;
      r.index = b;
      r.pos = WindowToScreen(screen, ev.button.windowID, float(ev.button.x), float(ev.button.y));
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) return false;
      // A flipped wheel reports opposite signs; multiplying by -1 restores the usual direction.
      float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      r.type = RawEvent::Type::Scroll;
      // For a scroll event pos carries the wheel amount and not a position; Apply relies on this.
      r.pos = {ev.wheel.preciseX * flip, ev.wheel.preciseY * flip};
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      r.type = ev.type == SDL_FINGERDOWN ? RawEvent::Type::FingerDown
               : ev.type == SDL_FINGERUP ? RawEvent::Type::FingerUp
                                         : RawEvent::Type::FingerMove;
      r.deviceFinger = static_cast<long long>(ev.tfinger.fingerId);
      int w = screen ? screen->width : 1, h = screen ? screen->height : 1;
      // SDL gives finger positions as 0 to 1 with y down. On an 800x600 screen (0.25, 0.25)
      // becomes (200, 450); without a ScreenInfo the values stay within 0 to 1.
      r.pos = {ev.tfinger.x * float(w), (1.0f - ev.tfinger.y) * float(h)};
      return true;
    }
  }
  return false;
}

}  // namespace

// Window events, game controllers and the accelerometer. Only touched when SDL video is up, that
// is when the renderer opened a window; headless runs never initialise any of it.
struct InputService::Devices {
  bool tried = false;
  bool subsystems = false;  // controller and sensor subsystems initialised by us
  std::vector<SDL_GameController*> pads;
  SDL_Sensor* accel = nullptr;
  float stick_x = 0, stick_y = 0;

  ~Devices() {
    // The renderer may already have shut SDL down (services end in reverse order), and with it
    // every controller and sensor; close only what is still open.
    if (!subsystems) return;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
      for (auto* p : pads) SDL_GameControllerClose(p);
    if (accel && SDL_WasInit(SDL_INIT_SENSOR)) SDL_SensorClose(accel);
    // SDL counts initialisations per subsystem, so this pairs with the one in Start.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
  }

  void Start(Logger& log) {
    // Set before the attempt, so a failed start is not repeated and logged again every frame.
    tried = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
      log.Warning(std::string("input: no game controllers or sensors: ") + SDL_GetError());
      return;
    }
    subsystems = true;
    for (int i = 0; i < SDL_NumSensors(); ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
        accel = SDL_SensorOpen(i);
        // The first accelerometer that opens is used; one that fails to open lets the search go
        // on.
        if (accel) break;
      }
    // Controllers already plugged in arrive as SDL_CONTROLLERDEVICEADDED events.
  }

  void AddPad(int deviceIndex, Logger& log) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* p = SDL_GameControllerOpen(deviceIndex)) {
      pads.push_back(p);
      log.Info(std::string("input: game controller ") + (SDL_GameControllerName(p) ? SDL_GameControllerName(p) : "?"));
    }
  }

  // A removal event carries the joystick's instance id, not the device index AddPad was given, so
  // the open controllers are searched by instance. An id that was never opened matches nothing.
  void RemovePad(SDL_JoystickID id) {
    for (auto it = pads.begin(); it != pads.end(); ++it)
      if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
        SDL_GameControllerClose(*it);
        pads.erase(it);
        return;
      }
  }

  void ReadSticks() {
    // Zeroed first so that unplugging the last controller recentres the stick. Only the front
    // controller is read; when it is removed, the next one in the list takes over.
    stick_x = stick_y = 0;
    if (pads.empty()) return;
    stick_x = StickValue(SDL_GameControllerGetAxis(pads.front(), SDL_CONTROLLER_AXIS_LEFTX));
    // The stick reports y down; the axis is y up.
    stick_y = -StickValue(SDL_GameControllerGetAxis(pads.front(), SDL_CONTROLLER_AXIS_LEFTY));
  }

  // A device at rest face up gives z = +9.80665 from SDL and -1 here. False leaves out untouched
  // and makes UpdateTilt fall back to the horizontal axis.
  bool ReadAccel(Vec3& out) const {
    if (!accel) return false;
    float d[3] = {0, 0, 0};
    if (SDL_SensorGetData(accel, d, 3) != 0) return false;
    // SDL reports the reaction to gravity in m/s^2 (face up: +z); the game reads g with face up -z.
    out = {-d[0] / kStandardGravity, -d[1] / kStandardGravity, -d[2] / kStandardGravity};
    return true;
  }
};

// The position in axes_ matters: PollSdl writes the stick's x to axes_[0] and its y to axes_[1],
// and UpdateTilt reads axes_[0]. Each entry lists its two negative keys before its two positive
// ones.
InputService::InputService(Engine& engine)
    : engine_(engine),
      axes_{{{"Horizontal", Key::Left, Key::A, Key::Right, Key::D}, {"Vertical", Key::Down, Key::S, Key::Up, Key::W}}},
      devices_(std::make_unique<Devices>()) {}

// Defined here because the unique_ptr needs the complete Devices type to destroy it.
InputService::~InputService() = default;

void InputService::StartFrame() {
  // Only the edges are cleared; held_ and button_held_ last until a release is applied.
  down_.fill(false);
  up_.fill(false);
  button_down_.fill(false);
  button_up_.fill(false);
  scroll_ = {};
  actions_.clear();
  taken_.clear();
  // Finished touches go first, having been visible for one frame. Those marked finished from
  // pending_end_ further down must survive until the next call, so the order cannot be swapped.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // A finger lifted in the frame it went down was reported as Began; it ends now.
  for (int id : pending_end_)
    if (Touch* t = FindTouch(id < 0 ? -id - 1 : id)) t->phase = id < 0 ? TouchPhase::Canceled : TouchPhase::Ended;
  pending_end_.clear();
}

// Events of the window, keyboard, mouse, fingers and controllers into `events`, in arrival order;
// quitting and going to the background are acted on at once.
void InputService::PollSdl(std::vector<RawEvent>& events) {
  // Devices are started on the first poll, which BeginFrame makes only once SDL video is up.
  if (!devices_->tried) devices_->Start(engine_.Log());
  auto* screen = engine_.GetService<ScreenInfo>();
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    RawEvent r;
    switch (ev.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        engine_.RequestQuit(0);
        break;
      // A phone's home key or task switch; on a desktop, minimising the window stands in. Told
      // at once: on Android the next poll blocks until the app comes back, and the store must be
      // committed before the system may kill the process.
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        engine_.SetInBackground(true);
        break;
      case SDL_APP_WILLENTERFOREGROUND:
      case SDL_APP_DIDENTERFOREGROUND:
        r.type = RawEvent::Type::AppForeground;
        events.push_back(r);
        break;
      case SDL_WINDOWEVENT:
        // The new size is stored at once, so pointer events later in the same poll are already
        // scaled with it.
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && screen)
          if (SDL_Window* w = SDL_GetWindowFromID(ev.window.windowID)) SDL_GL_GetDrawableSize(w, &screen->width, &screen->height);
        if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED || ev.window.event == SDL_WINDOWEVENT_RESTORED) {
          r.type = ev.window.event == SDL_WINDOWEVENT_MINIMIZED ? RawEvent::Type::AppBackground
                                                                 : RawEvent::Type::AppForeground;
          events.push_back(r);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (ev.key.repeat) break;
        r.key = KeyFromScancode(ev.key.keysym.scancode);
        if (r.key == Key::None) break;
        r.type = ev.type == SDL_KEYDOWN ? RawEvent::Type::KeyDown : RawEvent::Type::KeyUp;
        events.push_back(r);
        break;
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEWHEEL:
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        if (PointerEventFromSdl(ev, screen, r)) events.push_back(r);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        devices_->AddPad(ev.cdevice.which, engine_.Log());
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        devices_->RemovePad(ev.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        r.key = KeyFromPadButton(ev.cbutton.button);
        if (r.key == Key::None) break;
        r.type = ev.type == SDL_CONTROLLERBUTTONDOWN ? RawEvent::Type::KeyDown : RawEvent::Type::KeyUp;
        events.push_back(r);
        break;
      default:
        break;
    }
  }
  // Read after the loop, so controllers added or removed during this poll are taken into account.
  devices_->ReadSticks();
  axes_[0].stick = devices_->stick_x;
  axes_[1].stick = devices_->stick_y;
}

void InputService::BeginFrame() {
  StartFrame();
  std::vector<RawEvent> events;
  // The swap leaves queue_ empty, so something injected while these events are being applied waits
  // for the next frame. Injected events come ahead of this frame's SDL events.
  events.swap(queue_);

  if (SDL_WasInit(SDL_INIT_VIDEO)) PollSdl(events);

  for (const RawEvent& e : events) Apply(e);
  // Axes follow the events so that keys pressed in this frame count, and tilt comes last because
  // it may be derived from the horizontal axis.
  UpdateAxes(engine_.GetTime().unscaledDeltaTime);
  UpdateTilt();
}

Touch* InputService::FindTouch(int fingerId) {
  for (auto& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

// Gives the lowest id not in touches_: with 0 and 2 present it returns 1. A finished touch keeps
// its id until StartFrame removes it.
int InputService::FreeFingerId() const {
  for (int id = 0;; ++id) {
    bool used = std::any_of(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; });
    if (!used) return id;
  }
}

void InputService::TouchDown(int id, Vec2 pos) {
  // A touch that ended in this frame and goes down again reuses its entry, so its place in the
  // list, which IsFirstFinger looks at, does not change.
  if (Touch* t = FindTouch(id)) {
    if (t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) return;  // already down
    *t = Touch{id, pos, {}, TouchPhase::Began};
  } else {
    touches_.push_back(Touch{id, pos, {}, TouchPhase::Began});
  }
}

void InputService::TouchMove(int id, Vec2 pos) {
  Touch* t = FindTouch(id);
  if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
  // Moves within one frame add up: x going 10, 13, 18 gives a delta of 8.
  t->deltaPosition = t->deltaPosition + (pos - t->position);
  t->position = pos;
  // A touch that began in this frame stays Began even if it moves, so the start is not lost to
  // readers.
  if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
}

void InputService::TouchUp(int id, Vec2 pos, bool cancel) {
  Touch* t = FindTouch(id);
  if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
  if (!cancel) {
    t->deltaPosition = t->deltaPosition + (pos - t->position);
    t->position = pos;
  }
  if (t->phase == TouchPhase::Began) {
    // The end is held back so that Began can be seen: down and up in frame N reads Began in N,
    // Ended in N+1 and is gone in N+2. A cancel is stored as -id - 1, which keeps id 0
    // distinguishable: 0 becomes -1 and 2 becomes -3, and StartFrame applies the same formula to
    // get the id back.
    pending_end_.push_back(cancel ? -id - 1 : id);
    return;
  }
  t->phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
}

void InputService::AddAction(PointerAction::Kind k, int id, int button, Vec2 pos) {
  PointerAction a;
  a.kind = k;
  a.pointerId = id;
  a.button = button;
  a.position = pos;
  actions_.push_back(a);
}

// Maps SDL's own finger ids to small ones. A new id counts as used only once TouchDown has put it
// in touches_, so the caller must do that before asking for another. Returns -1 for an unknown
// finger when create is false.
int InputService::FingerFor(long long device, bool create) {
  for (auto& f : device_fingers_)
    if (f.device == device) return f.id;
  if (!create) return -1;
  int id = FreeFingerId();
  device_fingers_.push_back({device, id});
  return id;
}

// New touches are appended, so the front entry is the oldest one still listed; a mouse touch can
// hold that place too.
bool InputService::IsFirstFinger(int id) const { return !touches_.empty() && touches_.front().fingerId == id; }

void InputService::ApplyButtonDown(const RawEvent& e) {
  if (e.index < 0 || e.index > 2) return;
  auto b = static_cast<std::size_t>(e.index);
  if (!e.atPointer) pointer_pos_ = e.pos;
  // A repeated press still moves the pointer but raises no second edge, action or touch.
  if (button_held_[b]) return;
  button_held_[b] = true;
  button_down_[b] = true;
  // Buttons use pointer ids -1, -2 and -3, apart from the ids FreeFingerId hands out from 0
  // upwards.
  AddAction(PointerAction::Kind::Down, -1 - e.index, e.index, pointer_pos_);
  if (e.index == 0) {
    // The left button also acts as a finger. Its id is remembered because it is not 0 when other
    // touches are already down.
    mouse_touch_ = FreeFingerId();
    TouchDown(mouse_touch_, pointer_pos_);
  }
}

void InputService::ApplyButtonUp(const RawEvent& e) {
  if (e.index < 0 || e.index > 2) return;
  auto b = static_cast<std::size_t>(e.index);
  if (!e.atPointer) pointer_pos_ = e.pos;
  if (!button_held_[b]) return;
  button_held_[b] = false;
  button_up_[b] = true;
  AddAction(PointerAction::Kind::Up, -1 - e.index, e.index, pointer_pos_);
  if (e.index == 0 && mouse_touch_ >= 0) {
    TouchUp(mouse_touch_, pointer_pos_, false);
    // -1 means no mouse touch, which also stops PointerMove from moving one.
    mouse_touch_ = -1;
  }
}

void InputService::ApplyFingerDown(const RawEvent& e) {
  using T = RawEvent::Type;
  int id = e.type == T::TouchDown ? e.index : FingerFor(e.deviceFinger, true);
  // TouchDown would ignore an injected finger that is already down, but the check is needed here
  // as well to keep a second Down action out of the list.
  if (e.type == T::TouchDown && FindTouch(id) && FindTouch(id)->phase != TouchPhase::Ended &&
      FindTouch(id)->phase != TouchPhase::Canceled)
    return;
  TouchDown(id, e.pos);
  // Only the first finger steers the pointer, so further fingers do not make it jump between them.
  if (IsFirstFinger(id)) pointer_pos_ = e.pos;
  AddAction(PointerAction::Kind::Down, id, 0, e.pos);
}

void InputService::ApplyFingerMove(const RawEvent& e) {
  using T = RawEvent::Type;
  int id = e.type == T::TouchMove ? e.index : FingerFor(e.deviceFinger, false);
  Touch* t = id >= 0 ? FindTouch(id) : nullptr;
  // Moves of unknown or finished fingers stop here and leave no action behind.
  if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
  TouchMove(id, e.pos);
  if (IsFirstFinger(id)) pointer_pos_ = e.pos;
  AddAction(PointerAction::Kind::Move, id, 0, e.pos);
}

void InputService::ApplyFingerUp(const RawEvent& e) {
  using T = RawEvent::Type;
  bool device = e.type == T::FingerUp || e.type == T::FingerCancel;
  bool cancel = e.type == T::TouchCancel || e.type == T::FingerCancel;
  int id = device ? FingerFor(e.deviceFinger, false) : e.index;
  // The mapping is dropped after the lookup above and before the checks below, so it goes even
  // when no live touch is found and the next contact is mapped afresh.
  if (device) std::erase_if(device_fingers_, [&](const DeviceFinger& f) { return f.device == e.deviceFinger; });
  Touch* t = id >= 0 ? FindTouch(id) : nullptr;
  if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
  // A cancel carries no usable position, so the last known one is reported.
  Vec2 pos = cancel ? t->position : e.pos;
  TouchUp(id, pos, cancel);
  AddAction(cancel ? PointerAction::Kind::Cancel : PointerAction::Kind::Up, id, 0, pos);
}

void InputService::Apply(const RawEvent& e) {
  using T = RawEvent::Type;
  switch (e.type) {
    case T::AppBackground:
    case T::AppForeground:
      engine_.SetInBackground(e.type == T::AppBackground);
      break;
    case T::KeyDown: {
      auto i = static_cast<std::size_t>(e.key);
      // Edges are raised only on a change of state. Key::None is refused before it can mark an
      // entry as held.
      if (e.key == Key::None || held_[i]) break;
      held_[i] = true;
      down_[i] = true;
      break;
    }
    case T::KeyUp: {
      auto i = static_cast<std::size_t>(e.key);
      if (e.key == Key::None || !held_[i]) break;
      held_[i] = false;
      up_[i] = true;
      break;
    }
    case T::PointerMove:
      pointer_pos_ = e.pos;
      // Mouse moves are listed under id -1, the left button's id, whether or not a button is held.
      AddAction(PointerAction::Kind::Move, -1, 0, e.pos);
      if (mouse_touch_ >= 0) TouchMove(mouse_touch_, e.pos);
      break;
    case T::PointerDown:
      ApplyButtonDown(e);
      break;
    case T::PointerUp:
      ApplyButtonUp(e);
      break;
    case T::Scroll: {
      // scroll_ sums the whole frame, while each action keeps its own amount along with the
      // pointer position at that moment.
      scroll_ = scroll_ + e.pos;
      PointerAction a;
      a.kind = PointerAction::Kind::Scroll;
      a.position = pointer_pos_;
      a.scroll = e.pos;
      actions_.push_back(a);
      break;
    }
    case T::TouchDown:
    case T::FingerDown:
      ApplyFingerDown(e);
      break;
    case T::TouchMove:
    case T::FingerMove:
      ApplyFingerMove(e);
      break;
    case T::TouchUp:
    case T::TouchCancel:
    case T::FingerUp:
    case T::FingerCancel:
      ApplyFingerUp(e);
      break;
  }
}

// Opposite directions held together cancel to 0, and two keys for the same direction count once.
float InputService::KeyDirection(const Axis& a) const {
  auto held = [this](Key k) { return held_[static_cast<std::size_t>(k)]; };
  float v = 0;
  if (held(a.negA) || held(a.negB)) v -= 1;
  if (held(a.posA) || held(a.posB)) v += 1;
  return v;
}

void InputService::UpdateAxes(double realDt) {
  float step = kAxisRate * static_cast<float>(realDt);
  for (auto& a : axes_) {
    float target = KeyDirection(a);
    // For example, with smoothed at 0.6, target -1 and a step of 0.3, the value goes to 0 and then
    // to -0.3 in the same frame. Releasing the key gives target 0, so no snap happens and it ramps
    // from 0.6 to 0.3.
    if (target * a.smoothed < 0) a.smoothed = 0;  // reversing snaps through the middle
    // min and max stop the ramp at the target, so a long frame cannot overshoot it.
    if (a.smoothed < target) a.smoothed = std::min(target, a.smoothed + step);
    else if (a.smoothed > target) a.smoothed = std::max(target, a.smoothed - step);
  }
}

// The source with the largest magnitude wins and nothing is summed: keys at 0.5 and a stick at
// -0.8 give -0.8. On a tie the keys beat the stick, and the stick beats the injected value.
float InputService::AxisValue(const Axis& a, bool raw) const {
  float v = raw ? KeyDirection(a) : a.smoothed;
  if (std::fabs(a.stick) > std::fabs(v)) v = a.stick;
  if (std::fabs(a.injected) > std::fabs(v)) v = a.injected;
  return std::clamp(v, -1.0f, 1.0f);
}

const InputService::Axis* InputService::FindAxis(std::string_view name) const {
  for (auto& a : axes_)
    if (name == a.name) return &a;
  // Each unknown name is logged once, since a game may ask for the same axis every frame.
  if (!unknown_axes_logged_.count(name)) {
    unknown_axes_logged_.emplace(name);
    engine_.Log().Warning("input: unknown axis \"" + std::string(name) + "\" (known: \"Horizontal\", \"Vertical\"); it reads 0");
  }
  return nullptr;
}

float InputService::GetAxis(std::string_view name) const {
  const Axis* a = FindAxis(name);
  return a ? AxisValue(*a, false) : 0.0f;
}

// Raw skips only the ramp of the keys; stick and injected values are the same as in GetAxis.
float InputService::GetAxisRaw(std::string_view name) const {
  const Axis* a = FindAxis(name);
  return a ? AxisValue(*a, true) : 0.0f;
}

void InputService::UpdateTilt() {
  // An injected tilt wins over the sensor, and the sensor wins over the value made from the
  // horizontal axis.
  if (tilt_injected_) {
    acceleration_ = tilt_;
    return;
  }
  Vec3 device;
  if (devices_->ReadAccel(device)) {
    acceleration_ = device;
    return;
  }
  float x = AxisValue(axes_[0], false);
  // Builds a vector of length 1: x = 0.6 gives z = -0.8, and x = 0 gives (0, 0, -1), the same as a
  // device lying face up.
  acceleration_ = {x, 0, -std::sqrt(std::max(0.0f, 1 - x * x))};
}

void InputService::TakePointerAction(std::size_t index) {
  if (index >= actions_.size()) return;
  // taken_ runs parallel to actions_ but is only grown here, so until an action is taken it is
  // empty, and it can be shorter than the list. StartFrame clears both, so an index is valid for
  // one frame only.
  if (taken_.size() < actions_.size()) taken_.resize(actions_.size(), false);
  taken_[index] = true;
}

// False until PollSdl has started the devices; an injected tilt does not change it.
bool InputService::HasAccelerometer() const { return devices_->accel != nullptr; }

bool InputService::GetKey(Key k) const { return k != Key::None && held_[static_cast<std::size_t>(k)]; }
bool InputService::GetKeyDown(Key k) const { return k != Key::None && down_[static_cast<std::size_t>(k)]; }
bool InputService::GetKeyUp(Key k) const { return k != Key::None && up_[static_cast<std::size_t>(k)]; }
// Counts mouse buttons as well as keys; finger touches do not count.
bool InputService::AnyKey() const {
  return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; }) ||
         std::any_of(button_held_.begin(), button_held_.end(), [](bool b) { return b; });
}

// The range test comes before the cast, which would turn a negative button into a huge index.
bool InputService::GetPointerButton(int b) const { return b >= 0 && b < 3 && button_held_[static_cast<std::size_t>(b)]; }
bool InputService::GetPointerButtonDown(int b) const { return b >= 0 && b < 3 && button_down_[static_cast<std::size_t>(b)]; }
bool InputService::GetPointerButtonUp(int b) const { return b >= 0 && b < 3 && button_up_[static_cast<std::size_t>(b)]; }

// --- injection ---

void InputService::PressKey(Key k) {
  RawEvent e;
  e.type = RawEvent::Type::KeyDown;
  e.key = k;
  queue_.push_back(e);
}

void InputService::ReleaseKey(Key k) {
  RawEvent e;
  e.type = RawEvent::Type::KeyUp;
  e.key = k;
  queue_.push_back(e);
}

// Applied in queue order by Apply, unlike SDL's own background events, which PollSdl acts on as it
// reads them.
void InputService::SendToBackground() {
  RawEvent e;
  e.type = RawEvent::Type::AppBackground;
  queue_.push_back(e);
}

void InputService::BringToForeground() {
  RawEvent e;
  e.type = RawEvent::Type::AppForeground;
  queue_.push_back(e);
}

// Both events land in the same BeginFrame, so for that frame GetKeyDown and GetKeyUp are true
// while GetKey is false. If the key was already held, only the release shows.
void InputService::TapKey(Key k) {
  PressKey(k);
  ReleaseKey(k);
}

// Not queued: the axis getters see the value at once, and it stays until it is set again, with 0
// letting go. 2.5 is stored as 1. An unknown name returns false without a log entry.
bool InputService::SetAxis(std::string_view name, float value) {
  for (auto& a : axes_)
    if (name == a.name) {
      a.injected = std::clamp(value, -1.0f, 1.0f);
      return true;
    }
  return false;
}

// The position is in screen pixels with y up, the form WindowToScreen produces for real events.
void InputService::MovePointer(Vec2 position) {
  RawEvent e;
  e.type = RawEvent::Type::PointerMove;
  e.pos = position;
  queue_.push_back(e);
}

// Injected presses carry no position of their own: they happen wherever the pointer is when the
// event is applied, after any queued move.
void InputService::PressPointer(int button) {
  RawEvent e;
  e.type = RawEvent::Type::PointerDown;
  e.index = button;
  e.atPointer = true;
  queue_.push_back(e);
}

void InputService::ReleasePointer(int button) {
  RawEvent e;
  e.type = RawEvent::Type::PointerUp;
  e.index = button;
  e.atPointer = true;
  queue_.push_back(e);
}

void InputService::ScrollPointer(Vec2 steps) {
  RawEvent e;
  e.type = RawEvent::Type::Scroll;
  e.pos = steps;
  queue_.push_back(e);
}

// The caller picks the id, but it shares touches_ with the mouse and real fingers; a down for an
// id that is still down is ignored.
void InputService::BeginTouch(int fingerId, Vec2 position) {
  RawEvent e;
  e.type = RawEvent::Type::TouchDown;
  e.index = fingerId;
  e.pos = position;
  queue_.push_back(e);
}

void InputService::MoveTouch(int fingerId, Vec2 position) {
  RawEvent e;
  e.type = RawEvent::Type::TouchMove;
  e.index = fingerId;
  e.pos = position;
  queue_.push_back(e);
}

void InputService::EndTouch(int fingerId, Vec2 position) {
  RawEvent e;
  e.type = RawEvent::Type::TouchUp;
  e.index = fingerId;
  e.pos = position;
  queue_.push_back(e);
}

void InputService::CancelTouch(int fingerId) {
  RawEvent e;
  e.type = RawEvent::Type::TouchCancel;
  e.index = fingerId;
  queue_.push_back(e);
}

// Not queued, but acceleration_ changes only when the next BeginFrame runs UpdateTilt. Values are
// in g with face up as -z, as ReadAccel gives them, and they override the sensor until ClearTilt.
void InputService::SetTilt(Vec3 acceleration) {
  tilt_injected_ = true;
  tilt_ = acceleration;
}

void InputService::ClearTilt() { tilt_injected_ = false; }

}  // namespace kr
