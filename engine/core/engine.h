// Engine: owns the objects of the loaded scenes, time, timed routines, scheduled calls, the scene
// list and the services, and runs frames. One Engine per running game; nothing here is global.
//
// Frame order of Engine::Frame(realDt):
//   1. time advances (game time by realDt * timeScale, clamped by maxDeltaTime)
//   2. services' BeginFrame (input, finished web requests)
//   3. OnStart of components that became active since the last frame
//   4. fixed physics steps of 0.02 game seconds while the accumulator allows (none at time scale 0):
//      each step runs every OnPhysicsStep, then services' PhysicsStep (simulate, trigger and
//      contact events)
//   5. OnFrame
//   6. timed routines, then scheduled calls that are due, then services' Update (tweens)
//   7. OnLateFrame
//   8. deferred destroys, then the scene switch of a completed load (background builds advance here)
//   9. services' EndFrame (render)
// Creating, destroying or (de)activating objects inside any callback is safe: components that
// become active during a pass join the next pass, destroys happen in step 8.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/content_files.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/paths.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/service.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"

namespace kr {

struct TemplateCache;  // engine/core/scene_loader.h

struct SceneFileError {
  std::string file, objectPath, field, message;
  std::string Describe() const;  // "file: object /A/B: field Comp.f: message"
};

class Engine {
 public:
  Engine(Paths paths, Settings settings);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Logger& Log() { return log_; }
  // The wall clock the game reads (daily rules); scripts override it.
  Clock& GetClock() { return clock_; }
  Settings& GetSettings() { return settings_; }
  const Paths& GetPaths() const { return paths_; }
  // The shipped content (the folder or archive named by paths.content); every content read goes
  // through it.
  const ContentFiles& Content() const { return *content_; }
  const TypeRegistry& Types() const { return TypeRegistry::Global(); }

  // --- time ---
  const Time& GetTime() const { return time_; }
  // In the background game time stays held: a scale set then (a routine that was already on its
  // way to a pause page) is the scale coming back gives.
  void SetTimeScale(double s) { (in_background_ ? scale_before_background_ : time_.timeScale) = s < 0 ? 0 : s; }
  double TimeScale() const { return time_.timeScale; }
  // Runs one frame of `realDt` real seconds (see the order above).
  void Frame(double realDt);
  // Frame costs: while on, the CPU time the calling thread spends in each Frame (drawing and
  // presenting included) is kept in milliseconds, oldest first. A frame that switched scenes is
  // left out: its work belongs to the load. Off by default (a clock read is a system call).
  void SetFrameCpuRecording(bool on);
  bool FrameCpuRecording() const { return record_cpu_; }
  std::vector<float> TakeFrameCpuTimes();
  // The app's life on a phone: going to the background tells the services (sound stops, the
  // preference store commits), then every started, active component (OnApplicationPause: a
  // running level opens its own pause), then holds game time at 0. Coming back gives back the
  // time scale the components had left (so a level stays on its pause page until the player
  // resumes it, and menus run on) and tells the same in the same order. Setting the state it is
  // in does nothing.
  void SetInBackground(bool inBackground);
  bool InBackground() const { return in_background_; }
  bool QuitRequested() const { return quit_; }
  int QuitCode() const { return quit_code_; }
  void RequestQuit(int code = 0) { quit_ = true; quit_code_ = code; }

  // --- objects ---
  // A new, active, empty object (a root when parent is null).
  Object* CreateObject(const std::string& name, Object* parent = nullptr);
  // Instantiates a template file (content path) at a world position and rotation, under
  // `parent` or as a root. Null and a logged error when the template does not load.
  Object* Instantiate(const std::string& templatePath, Vec3 position, Quat rotation, Object* parent = nullptr);
  Object* Instantiate(const std::string& templatePath, Object* parent = nullptr);
  // Copies a live object with its children and registered component fields.
  Object* Clone(const Object& original, Vec3 position, Quat rotation, Object* parent = nullptr);
  // Destroys at the end of this frame, or after `delay` game seconds.
  void Destroy(Object* o, double delaySeconds = 0);
  void Destroy(Component* c);

  // --- lookups (active objects of the loaded scenes unless stated) ---
  Object* FindWithTag(const std::string& tag) const;
  std::vector<Object*> FindAllWithTag(const std::string& tag) const;
  // "/A/B" is a path from the roots; anything else is an object name searched depth first.
  Object* Find(const std::string& nameOrPath) const;
  Object* FindByPath(const std::string& path, bool includeInactive = true) const;
  Object* FindByName(const std::string& name, bool includeInactive = false) const;
  template <class T> T* FindFirst(bool includeInactive = false) const {
    for (auto& r : roots_)
      if (!r->pending_destroy_)
        if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> FindAll(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& r : roots_)
      if (!r->pending_destroy_) {
        auto v = r->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), v.begin(), v.end());
      }
    return out;
  }
  Component* FindFirst(const ComponentType& type, bool includeInactive = false) const;
  std::size_t RootCount() const { return roots_.size(); }
  Object* Root(std::size_t i) const { return roots_[i].get(); }
  std::size_t ObjectCount() const;

  // --- scenes ---
  SceneList& Scenes() { return scenes_; }
  // Loads at the end of this frame. An unknown name or index is a logged error and returns false.
  bool LoadScene(const std::string& name);
  bool LoadScene(int index);
  // Builds the scene over the coming frames and switches when it is complete.
  SceneLoadHandle LoadSceneAsync(const std::string& name);
  SceneLoadHandle LoadSceneAsync(int index);
  // The same, but the switch waits for ReleaseScene(handle): the scene is built while the current
  // one runs on. Any other load replaces it; it never displaces a load already requested (the
  // handle is then invalid).
  SceneLoadHandle PrepareSceneAsync(int index);
  // Lets a prepared load switch (at the end of the frame in which its build is complete). False
  // when it is no longer the load under way (replaced, failed or done).
  bool ReleaseScene(const SceneLoadHandle& handle);
  bool ReloadScene();
  // Loads a scene file that is not in the scene list (a test fixture) at the end of this frame,
  // under `name`; its index reads -1. The file is a content path or an absolute path.
  void LoadSceneFile(const std::string& file, const std::string& name);
  // The load under way (a background build or the load at the end of this frame), or null.
  const SceneLoadOp* PendingLoad() const { return pending_.get(); }
  const std::string& CurrentSceneName() const { return current_name_; }
  int CurrentSceneIndex() const { return current_index_; }
  // Loads a scene right now (start-up, tests). False and logged errors when it fails.
  bool LoadSceneNow(const std::string& name);
  // Told after every scene switch, once the new scene's objects are active: how components on
  // objects that survive the load hear of the new scene. The id removes the listener again; a
  // listener added or removed while listeners are told takes effect from the next switch.
  using SceneLoadedListener = std::function<void(int sceneIndex)>;
  std::uint64_t AddSceneLoadedListener(SceneLoadedListener listener);
  void RemoveSceneLoadedListener(std::uint64_t id);
  // Objects built per frame by a background load (progress granularity).
  void SetBackgroundBudget(int objectsPerFrame) { bg_budget_ = objectsPerFrame < 1 ? 1 : objectsPerFrame; }

  // Checks every scene of the list and every template under content/templates; returns the errors.
  std::vector<SceneFileError> CheckContent();
  // Loads a scene file into a detached tree, for checks and tools. Returns false with errors.
  bool CheckSceneFile(const std::string& contentPath, std::vector<SceneFileError>& errors);

  // --- services ---
  template <class T> T* GetService() const {
    auto it = service_index_.find(typeid(T));
    return it == service_index_.end() ? nullptr : static_cast<T*>(it->second);
  }
  template <class T> T* AddService(std::unique_ptr<T> s) {
    T* raw = s.get();
    service_index_[typeid(T)] = raw;
    services_.push_back(std::move(s));
    return raw;
  }

  // --- internal, used by Object, Component and the scene loader ---
  void OnComponentActivated(Component& c);
  void OnComponentDeactivated(Component& c);
  void StopRoutinesOf(Component& c);
  void CancelInvokesOf(Component& c);
  void TellDestroy(Component& c);
  RoutineHandle StartRoutine(Component& owner, Routine r);
  void StopRoutine(const RoutineHandle& h);
  void InvokeMethod(Component& c, void (Component::*m)(), const std::string& name, double delay);
  void CancelInvoke(Component& c, void (Component::*m)(), const std::string& name);
  bool IsInvoking(const Component& c, void (Component::*m)(), const std::string& name) const;
  // Activation of a subtree that just became active in the hierarchy: OnCreate of every new
  // component first, then OnActivate.
  void ActivateTree(Object& root);
  void ActivateObjects(const std::vector<Object*>& objects);
  void DeactivateTree(Object& root);
  Object* NewObject(const std::string& name, Object* parent, bool inWorld);
  std::unique_ptr<Object> NewDetached(const std::string& name);
  void AdoptRoot(std::unique_ptr<Object> o);
  // Puts a detached, freshly built tree into the world at a pose, under `parent` or as a root,
  // and activates it when it is active.
  Object* PlaceBuilt(std::unique_ptr<Object> root, Vec3 position, Quat rotation, Object* parent);
  TemplateCache& Templates();
  std::unique_ptr<Object> TakeRoot(Object* o);

 private:
  struct Invocation {
    Ref<Component> target;
    void (Component::*method)() = nullptr;
    std::string name;  // registered op name when scheduled by name
    double due = 0;
    unsigned long long seq = 0;
    bool cancelled = false;
  };
  struct DelayedDestroy {
    Ref<Object> obj;
    double due;
  };
  struct PendingSwitch {
    std::shared_ptr<SceneLoadOp> op;
    bool async = false;
  };

  void RunStarts();
  void RunHook(int list, void (Component::*hook)());
  void CompactLists();
  void RunRoutines();
  void ResumeRoutine(const std::shared_ptr<RoutineState>& s);
  bool RoutineReady(const RoutineState& s) const;
  void ArmWait(RoutineWait& w);
  void RunInvokes();
  void FlushDestroys();
  void DestroyNow(Object* o);
  void AdvanceLoads();
  void SwitchTo(SceneLoadOp& op);
  std::shared_ptr<SceneLoadOp> MakeLoad(int index);

  Paths paths_;
  Settings settings_;
  std::unique_ptr<ContentFiles> content_;
  bool in_background_ = false;
  double scale_before_background_ = 1;
  Logger log_;
  Clock clock_;
  std::unique_ptr<TemplateCache> template_cache_;  // parsed template files, by content path
  friend class SceneBuild;
  Time time_;
  double physics_accum_ = 0;
  bool quit_ = false;
  int quit_code_ = 0;

  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<Component*> lists_[3];  // per-hook lists: frame, physics, late (null slots compacted)
  bool lists_dirty_ = false;
  std::vector<Ref<Component>> start_queue_;
  std::vector<Ref<Object>> destroy_queue_;
  std::vector<Ref<Component>> destroy_components_;
  std::vector<DelayedDestroy> delayed_destroys_;

  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<Invocation> invokes_;
  unsigned long long invoke_seq_ = 0;

  SceneList scenes_;
  std::string current_name_;
  int current_index_ = -1;
  std::vector<std::pair<std::uint64_t, SceneLoadedListener>> scene_loaded_;
  std::uint64_t last_listener_ = 0;
  std::shared_ptr<SceneLoadOp> pending_;  // sync load at the end of this frame, or a background build
  bool pending_async_ = false;
  int bg_budget_ = 200;

  std::vector<std::unique_ptr<Service>> services_;
  std::unordered_map<std::type_index, Service*> service_index_;

  bool record_cpu_ = false;
  long long switched_frame_ = -1;  // frameCount of the frame that last switched scenes
  std::vector<float> frame_cpu_ms_;
};

}  // namespace kr
