// InputService: keys, the axes "Horizontal" and "Vertical", the pointer, touches, tilt and the
// device back key, as the game reads them during a frame.
//
// Where input comes from:
//  - With a window (SDL video initialised by the renderer) BeginFrame drains the window's event
//    queue: keyboard, mouse, touch fingers, game controllers and the accelerometer. Closing the
//    window asks the engine to quit; the system's background and foreground events (a minimised
//    window on a desktop) reach Engine::SetInBackground.
//  - Automation and tests inject the same events (Press/Release, touches, pointer, tilt, axes).
//    Injected events are queued and applied at the next BeginFrame, in the order they were made,
//    through exactly the same state changes as real events; so a key pressed and released before
//    one frame reads as down and up in that frame. A touch that begins and ends within one frame
//    reads Began in that frame and Ended in the next.
//
// Coordinates are screen pixels with the origin at the bottom left and y up (the interface's
// space). Frame flags (KeyDown/KeyUp, pointer button down/up, touch Began/Ended) hold for the one
// frame in which the event was applied.
//
// Axes: "Horizontal" (Left/A negative, Right/D positive, controller stick x) and "Vertical"
// (Down/S negative, Up/W positive, stick y). GetAxis eases key presses in and out at 3 units per
// real second (reversing snaps through 0); the stick and injected values count as they are; the
// strongest source wins. GetAxisRaw gives -1, 0 or 1 for keys and the unsmoothed analogue value.
//
// Tilt (Acceleration, in g, device held in landscape): an injected value when one is set, else
// the accelerometer when the device has one, else derived from the "Horizontal" axis (a keyboard
// or controller stands in: x = axis, y = 0, z = -sqrt(1 - x^2), the device lying face up).
#pragma once

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/service.h"
#include "engine/input/key.h"
#include "engine/input/pointer_action.h"
#include "engine/input/touch.h"

namespace kr {

class Engine;

class InputService : public Service {
 public:
  explicit InputService(Engine& engine);
  ~InputService() override;
  InputService(const InputService&) = delete;
  InputService& operator=(const InputService&) = delete;

  void BeginFrame() override;

  // --- keys ---
  bool GetKey(Key k) const;      // held now
  bool GetKeyDown(Key k) const;  // went down this frame
  bool GetKeyUp(Key k) const;    // went up this frame
  bool AnyKey() const;
  // The device back key (Escape on a desktop) went down this frame.
  bool BackKeyDown() const { return GetKeyDown(Key::Escape); }

  // --- axes; an unknown name reads 0 and is logged once ---
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;

  // --- pointer (mouse; on a touch screen the first finger moves it too) ---
  Vec2 PointerPosition() const { return pointer_pos_; }
  bool GetPointerButton(int button) const;      // 0 primary, 1 secondary, 2 middle
  bool GetPointerButtonDown(int button) const;
  bool GetPointerButtonUp(int button) const;
  Vec2 ScrollDelta() const { return scroll_; }  // wheel steps this frame

  // --- touches (fingers, and the mouse's primary button as one more) ---
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_[static_cast<std::size_t>(index)]; }
  const std::vector<Touch>& Touches() const { return touches_; }

  // --- tilt ---
  Vec3 Acceleration() const { return acceleration_; }
  bool HasAccelerometer() const;

  // This frame's pointer events, in order. Layers that sit above the interface (full-screen ads)
  // take the ones that land on them; the interface acts only on the others.
  const std::vector<PointerAction>& PointerActions() const { return actions_; }
  void TakePointerAction(std::size_t index);
  bool PointerActionTaken(std::size_t index) const { return index < taken_.size() && taken_[index]; }

  // --- injection: events are applied at the next BeginFrame; axis and tilt values are held
  // states and count at once ---
  void PressKey(Key k);
  void ReleaseKey(Key k);
  void TapKey(Key k);  // press and release within one frame
  void PressBack() { TapKey(Key::Escape); }
  // Holds an analogue value on an axis (like a stick) until set again; 0 lets go.
  // False (and nothing queued) when the axis name is unknown.
  bool SetAxis(std::string_view name, float value);
  void MovePointer(Vec2 position);
  void PressPointer(int button);
  void ReleasePointer(int button);
  void ScrollPointer(Vec2 steps);
  // Scripted fingers keep the id the caller gives them.
  void BeginTouch(int fingerId, Vec2 position);
  void MoveTouch(int fingerId, Vec2 position);
  void EndTouch(int fingerId, Vec2 position);
  void CancelTouch(int fingerId);
  void SetTilt(Vec3 acceleration);
  void ClearTilt();
  // The system sends the app to the background or brings it back (Engine::SetInBackground), in
  // order with the other events.
  void SendToBackground();
  void BringToForeground();

  // A raw event from a device or from injection; public for the SDL reader in this module.
  struct RawEvent {
    enum class Type { KeyDown, KeyUp, PointerMove, PointerDown, PointerUp, Scroll, TouchDown, TouchMove, TouchUp, TouchCancel,
                      FingerDown, FingerMove, FingerUp, FingerCancel, AppBackground, AppForeground };
    Type type = Type::KeyDown;
    Key key = Key::None;
    int index = 0;  // pointer button, or finger id (Touch*: as given; Finger*: a device finger handle)
    long long deviceFinger = 0;
    Vec2 pos;
    bool atPointer = false;  // a pointer button event at the pointer's position when applied
  };

 private:
  struct Axis {
    const char* name;
    Key negA, negB, posA, posB;
    float smoothed = 0;  // keys, eased
    float stick = 0;     // controller
    float injected = 0;  // automation
  };
  struct DeviceFinger {
    long long device = 0;
    int id = 0;
  };

  void PollSdl(std::vector<RawEvent>& events);
  void Apply(const RawEvent& e);
  void ApplyButtonDown(const RawEvent& e);
  void ApplyButtonUp(const RawEvent& e);
  void ApplyFingerDown(const RawEvent& e);
  void ApplyFingerMove(const RawEvent& e);
  void ApplyFingerUp(const RawEvent& e);
  void AddAction(PointerAction::Kind k, int id, int button, Vec2 pos);
  // The finger id of a device finger handle; a new one for a finger first seen when `create`, else -1.
  int FingerFor(long long device, bool create);
  bool IsFirstFinger(int id) const;  // the oldest touch, which the pointer position follows
  void StartFrame();
  void UpdateAxes(double realDt);
  void UpdateTilt();
  int FreeFingerId() const;
  Touch* FindTouch(int fingerId);
  void TouchDown(int id, Vec2 pos);
  void TouchMove(int id, Vec2 pos);
  void TouchUp(int id, Vec2 pos, bool cancel);
  const Axis* FindAxis(std::string_view name) const;
  float KeyDirection(const Axis& a) const;
  float AxisValue(const Axis& a, bool raw) const;

  Engine& engine_;
  std::array<bool, kKeyCount> held_{};
  std::array<bool, kKeyCount> down_{};
  std::array<bool, kKeyCount> up_{};
  std::array<bool, 3> button_held_{};
  std::array<bool, 3> button_down_{};
  std::array<bool, 3> button_up_{};
  Vec2 pointer_pos_;
  Vec2 scroll_;
  std::vector<Touch> touches_;
  std::vector<int> pending_end_;  // touches lifted in the frame they began: ended next frame
  int mouse_touch_ = -1;          // finger id of the mouse's stand-in touch, -1 when up
  std::vector<DeviceFinger> device_fingers_;
  std::array<Axis, 2> axes_;
  bool tilt_injected_ = false;
  Vec3 tilt_;
  Vec3 acceleration_{0, 0, -1};
  std::vector<PointerAction> actions_;
  std::vector<bool> taken_;  // per action of this frame
  std::vector<RawEvent> queue_;
  mutable std::set<std::string, std::less<>> unknown_axes_logged_;

  struct Devices;  // window events, controllers and sensors (SDL); private to the .cpp
  std::unique_ptr<Devices> devices_;
};

}  // namespace kr
