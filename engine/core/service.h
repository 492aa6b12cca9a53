// Service: an engine module that takes part in the frame (physics, input, tweens, render, net ...).
// Services are owned by the Engine and called in the order they were added. Components reach
// them with Engine::GetService<T>().
#pragma once

namespace kr {

class Engine;

class Service {
 public:
  virtual ~Service() = default;
  // Start of the frame, before OnStart: poll input, deliver finished web requests.
  virtual void BeginFrame() {}
  // One fixed physics step, after every component's OnPhysicsStep: simulate and dispatch events.
  virtual void PhysicsStep(double dt) {}
  // After OnFrame, timed routines and scheduled calls: tweens.
  virtual void Update() {}
  // After OnLateFrame, the deferred destroys and the scene switch: draw.
  virtual void EndFrame() {}
  // Just before the objects of the current scene are destroyed for a scene switch (and when the
  // engine shuts down), and just after the new scene's objects were activated.
  virtual void BeforeSceneSwitch() {}
  virtual void AfterSceneSwitch() {}
  // The app went to the background (a phone's home key, a minimised window) or came back
  // (Engine::SetInBackground): silence sound, commit what must survive the app being killed.
  virtual void OnBackground(bool inBackground) {}
};

}  // namespace kr
