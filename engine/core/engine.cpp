/*
 * Runs the game frame by frame over a tree of objects and their components. A frame moves the
 * clock, then runs starts, fixed physics steps, frame hooks, routines, scheduled calls and late
 * hooks; queued destruction and scene loading follow once those are through. Activation enters
 * components into per-hook lists, and deactivation leaves a null there until the lists are
 * compacted, so callbacks may change the world during a pass. Templates, clones and new scenes all
 * become live through ActivateObjects. The queues hold Refs, which are looked up again before use.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/cpu_time.h"
#include "engine/core/scene_loader.h"

namespace kr {

constexpr const char* kSceneListFile = "scenes/scenes.json";  // content path
// Frame costs kept for a reader that never takes them: about an hour at 60 frames a second.
constexpr std::size_t kMaxKeptFrameCosts = 1 << 18;

// Leaves out the parts that are empty. With all of them set it reads like "scenes/a.json: object
// Car/Body: field mass: expected a number".
std::string SceneFileError::Describe() const {
  std::string s = file;
  if (!objectPath.empty()) s += ": object " + objectPath;
  if (!field.empty()) s += ": field " + field;
  return s + ": " + message;
}

// Defined here because deleting the build held by the operation needs the complete SceneBuild
// type.
SceneLoadOp::~SceneLoadOp() = default;

void Routine::promise_type::unhandled_exception() {
  // Exceptions are not part of the game's error model; a routine that throws simply ends.
}

// The log is wired up before the content is opened, so that a failure there can already be
// reported with its frame number. Neither missing content nor a bad scene list stops construction.
Engine::Engine(Paths paths, Settings settings) : paths_(std::move(paths)), settings_(std::move(settings)) {
  settings_.SetLogger(&log_);
  log_.SetFrameSource(&time_.frameCount);
  std::string err;
  content_ = ContentFiles::Open(paths_.content, err);
  if (!content_) {
    // Every read then fails with a message naming the missing content.
    log_.Error("content: " + err);
    content_ = ContentFiles::Folder(paths_.content);
  }
  std::string text;
  // A scene list that does not exist is passed over in silence; one that exists but cannot be read
  // or parsed is logged.
  if (content_->Exists(kSceneListFile) &&
      !(content_->Read(kSceneListFile, text, err) && scenes_.Parse(text, paths_.Content(kSceneListFile), err)))
    log_.Error(err);
}

Engine::~Engine() {
  // Tear down objects while services still exist (bodies leave the physics world), then services
  // in reverse order of installation.
  for (auto& s : routines_)
    if (!s->done && s->handle) {
      // Frees the suspended coroutine and the locals in it while their owners still live. The
      // state is shared with handles outside, so it is marked done for them.
      s->handle.destroy();
      s->done = true;
    }
  routines_.clear();
  // Shutting down destroys every object as a scene switch does: services stop telling events.
  for (auto& s : services_) s->BeforeSceneSwitch();
  while (!roots_.empty()) DestroyNow(roots_.back().get());
  pending_.reset();
  while (!services_.empty()) services_.pop_back();
}

// ---------------------------------------------------------------- frame

void Engine::Frame(double realDt) {
  const double cpuStart = record_cpu_ ? ThreadCpuMilliseconds() : 0;
  ++time_.frameCount;
  // A long stall is cut to maxDeltaTime and a negative step to 0, so a hitch does not reach the
  // game as one huge step. Unscaled time is built from the same cut value.
  double real = std::clamp(realDt, 0.0, time_.maxDeltaTime);
  time_.unscaledDeltaTime = real;
  time_.unscaledTime += real;
  time_.deltaTime = real * time_.timeScale;
  time_.time += time_.deltaTime;

  // The service loops in a frame go by index, which stays usable if a callback adds a service.
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->BeginFrame();
  RunStarts();

  physics_accum_ += time_.deltaTime;
  int steps = 0;
  const double frameDelta = time_.deltaTime;
  // Pays out the gathered game time in fixed steps and carries the rest over. With a step of 0.02
  // and a frame of 0.05 two steps run and 0.01 remains. The 1e-9 keeps rounding from holding back
  // a step that is due.
  while (physics_accum_ + 1e-9 >= time_.fixedDeltaTime && steps < 8) {
    time_.inPhysicsStep = true;
    // Hooks that read deltaTime get the fixed step during physics; the frame's own value comes
    // back after the loop.
    time_.deltaTime = time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    RunHook(1, &Component::OnPhysicsStep);
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->PhysicsStep(time_.fixedDeltaTime);
    physics_accum_ -= time_.fixedDeltaTime;
    ++steps;
  }
  // When the limit of eight is reached the backlog is cut to one step at most, so a slow machine
  // loses physics time instead of owing more steps each frame. With 0.1 left at a step of 0.02,
  // 0.02 is kept.
  if (steps == 8) physics_accum_ = std::min(physics_accum_, time_.fixedDeltaTime);
  time_.inPhysicsStep = false;
  time_.deltaTime = frameDelta;

  RunHook(0, &Component::OnFrame);
  RunRoutines();
  RunInvokes();
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->Update();
  RunHook(2, &Component::OnLateFrame);

  // Destruction waits until the frame's hooks are through, because they hold plain pointers.
  // Compaction comes after both destroying and loading, since either can leave holes in the lists.
  FlushDestroys();
  AdvanceLoads();
  CompactLists();
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->EndFrame();
  // A frame that switched scenes is left out, as its cost would be that of the switch and not of
  // play.
  if (record_cpu_ && switched_frame_ != time_.frameCount && frame_cpu_ms_.size() < kMaxKeptFrameCosts)
    frame_cpu_ms_.push_back(float(ThreadCpuMilliseconds() - cpuStart));
}

void Engine::SetFrameCpuRecording(bool on) {
  record_cpu_ = on;
  if (!on) frame_cpu_ms_.clear();
}

std::vector<float> Engine::TakeFrameCpuTimes() {
  std::vector<float> out;
  // The swap empties the store, so a recorded cost is handed out once.
  out.swap(frame_cpu_ms_);
  return out;
}

void Engine::RunStarts() {
  // Components started here may create objects whose components start in the same pass.
  for (int guard = 0; guard < 16 && !start_queue_.empty(); ++guard) {
    std::vector<Ref<Component>> q;
    // Components activated by a start go into the emptied queue, not into the vector being walked.
    // The next round takes them; after 16 rounds the rest wait for the next frame.
    q.swap(start_queue_);
    for (auto& r : q) {
      Component* c = r.Get();
      if (!c) continue;
      // Cleared before the checks, so a component that is inactive now can be queued again when it
      // is next activated.
      c->start_queued_ = false;
      if (c->started_ || !c->active_ || c->destroyed_) continue;
      // Set before the call, so switching itself off and on inside its start does not queue a
      // second one.
      c->started_ = true;
      c->RunStart();
    }
  }
}

void Engine::SetInBackground(bool inBackground) {
  // Without this a second call for the background would save the scale 0 as the one to restore.
  if (inBackground == in_background_) return;
  log_.Info(inBackground ? "app: in the background" : "app: back in the foreground");
  // On the way back the scale is restored before anyone is told, so the callbacks see the running
  // value.
  if (!inBackground) {
    in_background_ = false;
    time_.timeScale = scale_before_background_;
  }
  for (auto& s : services_) s->OnBackground(inBackground);
  // Collected as Refs before the first callback, because a callback may change the tree or destroy
  // a component later in the list.
  std::vector<Ref<Component>> told;
  for (auto& r : roots_)
    if (!r->pending_destroy_)
      for (Component* c : r->GetComponentsInChildren<Component>(false))
        if (c->started_ && c->active_) told.emplace_back(c);
  for (auto& c : told)
    if (Component* live = c.Get()) live->OnApplicationPause(inBackground);
  // The scale as the components left it (a level's own pause set 0) is what coming back gives
  // back; nothing runs while away, and a scale set while away only changes what comes back.
  if (inBackground) {
    scale_before_background_ = time_.timeScale;
    time_.timeScale = 0;
    in_background_ = true;
  }
}

// `list` is 0 for frame, 1 for physics and 2 for late frame hooks; bit `list` of a component's
// hooks_ decides whether it is in there. The vector is indexed anew on each turn because a hook
// may make it grow.
void Engine::RunHook(int list, void (Component::*hook)()) {
  auto& v = lists_[list];
  const std::size_t n = v.size();  // components added during the pass join the next one
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = v[i];
    // A null is a component deactivated since the last compaction. One that has not started yet is
    // skipped until RunStarts reaches it.
    if (c && c->started_) (c->*hook)();
  }
}

// Slides the live entries down over the holes and keeps their order, so [A, null, B] becomes [A,
// B] with B's slot going from 2 to 1. The slot must follow the move, because
// OnComponentDeactivated clears the entry it points to. A pass under way would miss entries, so
// Frame compacts after its hooks.
void Engine::CompactLists() {
  if (!lists_dirty_) return;
  for (int l = 0; l < 3; ++l) {
    auto& v = lists_[l];
    std::size_t w = 0;
    for (std::size_t r = 0; r < v.size(); ++r)
      if (v[r]) {
        v[r]->list_slot_[l] = int(w);
        v[w++] = v[r];
      }
    v.resize(w);
  }
  lists_dirty_ = false;
}

// A negative slot means "not in this list", which keeps a component from being entered twice. The
// start is only queued here and runs in RunStarts.
void Engine::OnComponentActivated(Component& c) {
  for (int l = 0; l < 3; ++l)
    if ((c.hooks_ & (1u << l)) && c.list_slot_[l] < 0) {
      c.list_slot_[l] = int(lists_[l].size());
      lists_[l].push_back(&c);
    }
  if (!c.started_ && !c.start_queued_) {
    // Nothing can tell when a component without a start, frame hooks or a pause hook starts (a
    // mesh, a collider): it counts as started at once, and a level's thousands of them stay out of
    // the start pass of its first frame.
    if (!(c.hooks_ & (kHookStart | kHookFrame | kHookPhysics | kHookLate | kHookPause))) {
      c.started_ = true;
      return;
    }
    c.start_queued_ = true;
    start_queue_.emplace_back(&c);
  }
}

void Engine::OnComponentDeactivated(Component& c) {
  for (int l = 0; l < 3; ++l)
    if (c.list_slot_[l] >= 0) {
      // Leaves a hole instead of erasing, so the other slots and the index of a running pass stay
      // right.
      lists_[l][c.list_slot_[l]] = nullptr;
      c.list_slot_[l] = -1;
      lists_dirty_ = true;
    }
}

// ---------------------------------------------------------------- activation

static void CollectActivating(Object& o, std::vector<Object*>& out) {
  // Called for an object that is now active in the hierarchy.
  out.push_back(&o);
  for (std::size_t i = 0; i < o.ChildCount(); ++i) {
    Object* c = o.Child(i);
    // A child that is switched off or going away hides everything below it, so the descent stops
    // there.
    if (c->ActiveSelf() && !c->IsDestroyed()) CollectActivating(*c, out);
  }
}

void Engine::ActivateTree(Object& root) {
  std::vector<Object*> objs;
  CollectActivating(root, objs);
  ActivateObjects(objs);
}

// Works in passes over one list with parents ahead of children: flags, then creation, then
// activation. The list holds bare pointers and counts on Destroy only queueing while callbacks
// run. Sizes are read anew on each turn, so a component added by a callback to an object in the
// list is reached as well.
void Engine::ActivateObjects(const std::vector<Object*>& objs) {
  for (Object* o : objs) o->active_in_hierarchy_ = true;
  // Every new component is created before any is activated, so OnActivate can rely on its
  // neighbours' OnCreate (instances registered, references taken).
  for (Object* o : objs)
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!c->created_ && !c->destroyed_ && o->active_in_hierarchy_) {
        // Set before the call, so a nested activation cannot create the component a second time.
        c->created_ = true;
        c->RunCreate();
      }
    }
  for (Object* o : objs)
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      // The object is tested again because an earlier callback may have switched it off.
      if (o->active_in_hierarchy_ && c->created_ && c->enabled_ && !c->active_ && !c->destroyed_) {
        c->active_ = true;
        // Entered into the lists before the callback, so one that disables the component finds
        // slots to clear.
        OnComponentActivated(*c);
        c->RunActivate();
      }
    }
}

static void CollectDeactivating(Object& o, std::vector<Object*>& out) {
  // Below an object that is already inactive nothing can be active, so the subtree needs no visit.
  if (!o.ActiveInHierarchy()) return;
  out.push_back(&o);
  for (std::size_t i = 0; i < o.ChildCount(); ++i) CollectDeactivating(*o.Child(i), out);
}

void Engine::DeactivateTree(Object& root) {
  std::vector<Object*> objs;
  CollectDeactivating(root, objs);
  // The flags fall for the whole tree before any callback, so none of them sees half of it still
  // active.
  for (Object* o : objs) o->active_in_hierarchy_ = false;
  for (Object* o : objs)
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      // Routines end here even for a component that was not active itself. Scheduled calls stay;
      // only TellDestroy cancels those as a whole.
      StopRoutinesOf(*c);
      if (c->active_) {
        c->active_ = false;
        OnComponentDeactivated(*c);
        c->RunDeactivate();
      }
    }
}

// ---------------------------------------------------------------- objects

Object* Engine::NewObject(const std::string& name, Object* parent, bool inWorld) {
  std::unique_ptr<Object> o(new Object(*this, name));
  Object* raw = o.get();
  // `inWorld` counts for a root only; a child takes the state of its parent.
  raw->in_world_ = parent ? parent->in_world_ : inWorld;
  raw->parent_ = parent;
  if (parent) parent->children_.push_back(std::move(o));
  else roots_.push_back(std::move(o));
  // Setting the flag is enough, since a new object has no components to create or activate.
  if (raw->in_world_ && raw->active_self_ && (!parent || parent->active_in_hierarchy_)) raw->active_in_hierarchy_ = true;
  return raw;
}

// The caller owns the result. It is in no list and not in the world until PlaceBuilt or a scene
// switch brings it in.
std::unique_ptr<Object> Engine::NewDetached(const std::string& name) {
  return std::unique_ptr<Object>(new Object(*this, name));
}

// Does not remove the object from a former parent's children; owning it through the pointer means
// that has happened.
void Engine::AdoptRoot(std::unique_ptr<Object> o) {
  o->parent_ = nullptr;
  roots_.push_back(std::move(o));
}

// Gives the ownership back without telling or freeing anything; null when `o` is not a root.
std::unique_ptr<Object> Engine::TakeRoot(Object* o) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it)
    if (it->get() == o) {
      auto p = std::move(*it);
      roots_.erase(it);
      return p;
    }
  return nullptr;
}

Object* Engine::CreateObject(const std::string& name, Object* parent) { return NewObject(name, parent, true); }

// Marks, links, poses and then activates. The pose has to come before activation, so that OnCreate
// and OnActivate find the object in its final place. An object that is off, or under an inactive
// parent, is placed without any callback.
Object* Engine::PlaceBuilt(std::unique_ptr<Object> root, Vec3 position, Quat rotation, Object* parent) {
  Object* raw = root.get();
  std::function<void(Object&)> mark = [&](Object& o) {
    o.in_world_ = true;
    for (auto& c : o.children_) mark(*c);
  };
  mark(*raw);
  raw->parent_ = parent;
  if (parent) parent->children_.push_back(std::move(root));
  else roots_.push_back(std::move(root));
  raw->Dirty();
  raw->SetPosition(position);
  raw->SetRotation(rotation);
  if (raw->active_self_ && (!parent || parent->active_in_hierarchy_)) ActivateTree(*raw);
  return raw;
}

Object* Engine::Instantiate(const std::string& templatePath, Vec3 position, Quat rotation, Object* parent) {
  SceneBuild b(*this, templatePath, true);
  // The result is needed at once, so the budget is far beyond the slices a background load gets.
  b.Step(1 << 30);
  // A single error gives up the whole template. Nothing has entered the world yet, as the build
  // still owns its objects.
  if (!b.Errors().empty()) {
    for (auto& e : b.Errors()) log_.Error(e.Describe());
    return nullptr;
  }
  auto roots = b.TakeRoots();
  if (roots.empty()) return nullptr;
  return PlaceBuilt(std::move(roots.front()), position, rotation, parent);
}

Object* Engine::Instantiate(const std::string& templatePath, Object* parent) {
  return Instantiate(templatePath, parent ? parent->Position() : Vec3{}, parent ? parent->Rotation() : Quat{}, parent);
}

namespace {
// Leads from originals to their copies. Filled while the tree is copied and read once the tree is
// complete.
struct CloneMap {
  std::unordered_map<const Object*, Object*> objects;
  std::unordered_map<const Component*, Component*> components;
};

// Turns references within the cloned tree to the copies and leaves others as they are: a car's
// reference to its own wheel becomes the new wheel, one to a shared track stays. Null is not in
// the maps and stays too. Lists are rebuilt element by element, nested ones included.
Value Remap(const Value& v, const CloneMap& m) {
  if (v.Is<Ref<Object>>()) {
    auto it = m.objects.find(v.As<Ref<Object>>().Get());
    return it == m.objects.end() ? v : Value(Ref<Object>(it->second));
  }
  if (v.Is<Ref<Component>>()) {
    auto it = m.components.find(v.As<Ref<Component>>().Get());
    return it == m.components.end() ? v : Value(Ref<Component>(it->second));
  }
  if (v.Is<ValueList>()) {
    ValueList l;
    for (auto& e : v.As<ValueList>()) l.push_back(Remap(e, m));
    return Value(std::move(l));
  }
  return v;
}
}  // namespace

// Copies the tree first and the field values second, because a field may refer to an object that
// is copied later. Run state is not taken over; the copy goes through its own OnCreate when
// PlaceBuilt activates it.
Object* Engine::Clone(const Object& original, Vec3 position, Quat rotation, Object* parent) {
  CloneMap map;
  const TypeRegistry& reg = TypeRegistry::Global();
  std::vector<std::pair<const Component*, Component*>> pairs;
  std::function<std::unique_ptr<Object>(const Object&)> copy = [&](const Object& src) {
    auto o = NewDetached(src.name_);
    o->tag_ = src.tag_;
    o->layer_ = src.layer_;
    o->active_self_ = src.active_self_;
    o->local_pos_ = src.local_pos_;
    o->local_rot_ = src.local_rot_;
    o->local_scale_ = src.local_scale_;
    map.objects[&src] = o.get();
    for (auto& c : src.components_) {
      if (c->destroyed_) continue;
      const ComponentType* t = reg.TypeOf(*c);
      if (!t || !t->create) continue;  // unregistered components are code-only and not copied
      Component* nc = o->AddComponent(*t, c->enabled_);
      map.components[c.get()] = nc;
      pairs.emplace_back(c.get(), nc);
    }
    for (auto& ch : src.children_) {
      if (ch->pending_destroy_) continue;
      auto cc = copy(*ch);
      cc->parent_ = o.get();
      o->children_.push_back(std::move(cc));
    }
    return o;
  };
  std::unique_ptr<Object> root = copy(original);
  for (auto& [src, dst] : pairs) {
    const ComponentType* t = reg.TypeOf(*src);
    // Goes up through the base types, so inherited fields are copied as well.
    for (const ComponentType* ct = t; ct; ct = reg.Base(*ct))
      for (auto& f : ct->fields) {
        Value v = Remap(f.get(const_cast<Component&>(*src)), map);
        std::string err;
        f.set(*dst, v, err);
      }
  }
  return PlaceBuilt(std::move(root), position, rotation, parent);
}

// The delay counts in game time and stands still while the time scale is 0. A delayed object is
// not marked and lives on as before; when several delays are set the earliest one takes effect.
// Without a delay it is marked now, which stops a second queueing, but it stays in the tree until
// FlushDestroys.
void Engine::Destroy(Object* o, double delay) {
  if (!o || o->pending_destroy_) return;
  if (delay > 0) {
    delayed_destroys_.push_back({Ref<Object>(o), time_.time + delay});
    return;
  }
  o->pending_destroy_ = true;
  destroy_queue_.emplace_back(o);
}

// Not marked when queued, so it can be queued twice; after the first entry has freed it the second
// Ref comes back empty.
void Engine::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  destroy_components_.emplace_back(c);
}

// Tells a component of its end, once, without freeing it. Routines and scheduled calls go first so
// none runs afterwards, and an active component gets its deactivation before its destruction.
void Engine::TellDestroy(Component& c) {
  if (c.destroyed_) return;
  StopRoutinesOf(c);
  CancelInvokesOf(c);
  if (c.active_) {
    c.active_ = false;
    OnComponentDeactivated(c);
    c.RunDeactivate();
  }
  c.destroyed_ = true;
  c.RunDestroy();
}

// Deactivates the subtree, tells its components from the top down, then unlinks and frees it. This
// happens at once, so it is used where no hook pass is under way, as in FlushDestroys and
// SwitchTo.
void Engine::DestroyNow(Object* o) {
  Ref<Object> keep(o);
  if (o->active_in_hierarchy_) DeactivateTree(*o);
  std::function<void(Object&)> tell = [&](Object& x) {
    // With the mark set, a Destroy of this object from one of its own callbacks does nothing.
    x.pending_destroy_ = true;
    for (std::size_t i = 0; i < x.components_.size(); ++i) TellDestroy(*x.components_[i]);
    for (std::size_t i = 0; i < x.children_.size(); ++i) tell(*x.children_[i]);
  };
  tell(*o);
  // A callback may have led to the object being freed already; the Ref shows that and `o` must not
  // be touched then.
  if (!keep) return;
  // Unlink; the unique_ptr going out of scope frees the subtree.
  std::unique_ptr<Object> dead;
  // The place in the list is looked up only now, since callbacks may have added or removed
  // siblings.
  if (o->parent_) {
    auto& v = o->parent_->children_;
    for (auto it = v.begin(); it != v.end(); ++it)
      if (it->get() == o) { dead = std::move(*it); v.erase(it); break; }
  } else {
    dead = TakeRoot(o);
  }
}

void Engine::FlushDestroys() {
  for (auto it = delayed_destroys_.begin(); it != delayed_destroys_.end();) {
    if (!it->obj) { it = delayed_destroys_.erase(it); continue; }
    if (time_.time + 1e-9 >= it->due) {
      // Goes through the ordinary queue, which the loop below empties in this same flush.
      Destroy(it->obj.Get());
      it = delayed_destroys_.erase(it);
    } else {
      ++it;
    }
  }
  // OnDestroy may destroy more; keep going until nothing is queued.
  for (int guard = 0; guard < 64 && (!destroy_queue_.empty() || !destroy_components_.empty()); ++guard) {
    std::vector<Ref<Component>> comps;
    // Swapped out so that requests made by callbacks gather for the next round. Components go
    // before objects, and after 64 rounds what is left waits for the next flush.
    comps.swap(destroy_components_);
    for (auto& r : comps) {
      Component* c = r.Get();
      if (!c) continue;
      TellDestroy(*c);
      Object& o = c->GetObject();
      // Searched after the callbacks, which may have changed the object's component list.
      for (auto it = o.components_.begin(); it != o.components_.end(); ++it)
        if (it->get() == c) { o.components_.erase(it); break; }
    }
    std::vector<Ref<Object>> objs;
    objs.swap(destroy_queue_);
    for (auto& r : objs)
      if (Object* o = r.Get()) DestroyNow(o);
  }
}

// ---------------------------------------------------------------- lookups

static Object* FindTagIn(Object& o, const std::string& tag) {
  // The search goes depth first, and an inactive object hides its whole subtree.
  if (o.IsDestroyed() || !o.ActiveInHierarchy()) return nullptr;
  if (o.Tag() == tag) return &o;
  for (std::size_t i = 0; i < o.ChildCount(); ++i)
    if (Object* f = FindTagIn(*o.Child(i), tag)) return f;
  return nullptr;
}

static void FindAllTagIn(Object& o, const std::string& tag, std::vector<Object*>& out) {
  if (o.IsDestroyed() || !o.ActiveInHierarchy()) return;
  if (o.Tag() == tag) out.push_back(&o);
  for (std::size_t i = 0; i < o.ChildCount(); ++i) FindAllTagIn(*o.Child(i), tag, out);
}

static Object* FindNameIn(Object& o, const std::string& name, bool inactive) {
  // With `inactive` set the search enters subtrees that are switched off, though not those marked
  // for destruction.
  if (o.IsDestroyed() || (!inactive && !o.ActiveInHierarchy())) return nullptr;
  if (o.Name() == name) return &o;
  for (std::size_t i = 0; i < o.ChildCount(); ++i)
    if (Object* f = FindNameIn(*o.Child(i), name, inactive)) return f;
  return nullptr;
}

Object* Engine::FindWithTag(const std::string& tag) const {
  for (auto& r : roots_)
    if (Object* f = FindTagIn(*r, tag)) return f;
  return nullptr;
}

std::vector<Object*> Engine::FindAllWithTag(const std::string& tag) const {
  std::vector<Object*> out;
  for (auto& r : roots_) FindAllTagIn(*r, tag, out);
  return out;
}

Object* Engine::FindByName(const std::string& name, bool inactive) const {
  for (auto& r : roots_)
    if (Object* f = FindNameIn(*r, name, inactive)) return f;
  return nullptr;
}

// The first part must name a root and the rest is left to that root's Find: "/Car/Body/Door" looks
// for "Body/Door" below a root called Car. Roots may share a name, so a miss in one goes on to the
// next.
Object* Engine::FindByPath(const std::string& path, bool inactive) const {
  std::string p = path;
  if (!p.empty() && p[0] == '/') p = p.substr(1);
  std::size_t slash = p.find('/');
  std::string rootName = p.substr(0, slash);
  for (auto& r : roots_) {
    if (r->IsDestroyed() || r->Name() != rootName) continue;
    Object* o = slash == std::string::npos ? r.get() : r->Find(p.substr(slash + 1));
    if (o && (inactive || o->ActiveInHierarchy())) return o;
  }
  return nullptr;
}

// Only a leading slash makes this a path. "Car/Body" without one is compared as a whole with
// object names.
Object* Engine::Find(const std::string& nameOrPath) const {
  if (!nameOrPath.empty() && nameOrPath[0] == '/') return FindByPath(nameOrPath, false);
  return FindByName(nameOrPath, false);
}

static Component* FindTypeIn(Object& o, const ComponentType& t, bool inactive) {
  if (o.IsDestroyed() || (!inactive && !o.ActiveInHierarchy())) return nullptr;
  if (Component* c = o.GetComponent(t)) return c;
  for (std::size_t i = 0; i < o.ChildCount(); ++i)
    if (Component* c = FindTypeIn(*o.Child(i), t, inactive)) return c;
  return nullptr;
}

Component* Engine::FindFirst(const ComponentType& t, bool inactive) const {
  for (auto& r : roots_)
    if (Component* c = FindTypeIn(*r, t, inactive)) return c;
  return nullptr;
}

// Counts inactive objects and those waiting for destruction too.
static std::size_t CountTree(const Object& o) {
  std::size_t n = 1;
  for (std::size_t i = 0; i < o.ChildCount(); ++i) n += CountTree(*o.Child(i));
  return n;
}

std::size_t Engine::ObjectCount() const {
  std::size_t n = 0;
  for (auto& r : roots_) n += CountTree(*r);
  return n;
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component& owner, Routine r) {
  if (owner.destroyed_ || !owner.GetObject().ActiveInHierarchy()) {
    log_.Warning("routine not started: " + owner.GetObject().Path() + " is inactive");
    return {};
  }
  auto h = r.Release();
  if (!h) return {};
  auto s = std::make_shared<RoutineState>();
  s->handle = h;
  s->owner = &owner;
  // A plain pointer back to the state; the shared_ptr in routines_ keeps it alive.
  h.promise().state = s.get();
  s->wait = std::move(h.promise().pending);
  // Counted and listed before the first resume, because the routine may end in it, which lowers
  // the count, or have its owner stop it, which searches the list.
  ++owner.routine_count_;
  routines_.push_back(s);
  // Runs the routine up to its first wait before this call returns, so the handle may already be
  // done.
  ResumeRoutine(s);
  return RoutineHandle(s);
}

void Engine::ResumeRoutine(const std::shared_ptr<RoutineState>& s) {
  // While this is set StopRoutine only leaves a request, since a coroutine must not be destroyed
  // while it runs. The request is honoured as soon as it suspends.
  s->running = true;
  // Cleared so that what is found after the resume is the wait the routine has just asked for.
  s->wait = {};
  s->handle.resume();
  s->running = false;
  if (s->stopRequested || s->handle.done()) {
    s->handle.destroy();
    s->handle = {};
    if (!s->done && s->owner) --s->owner->routine_count_;
    s->done = true;
    return;
  }
  ArmWait(s->wait);
}

// Turns a relative wait into a fixed moment, once. Two seconds asked for at time 10 become 12. One
// frame asked for in frame 100 becomes 100 + 1 - 1 = 100, and RoutineReady wants a count above
// that, so it resumes in frame 101.
void Engine::ArmWait(RoutineWait& w) {
  if (w.armed) return;
  switch (w.kind) {
    case RoutineWait::Kind::GameTime: w.until = time_.time + w.until; break;
    case RoutineWait::Kind::RealTime: w.until = time_.unscaledTime + w.until; break;
    case RoutineWait::Kind::Frame: w.frame = time_.frameCount + w.frame - 1; break;
    default: break;
  }
  w.armed = true;
}

bool Engine::RoutineReady(const RoutineState& s) const {
  const RoutineWait& w = s.wait;
  switch (w.kind) {
    case RoutineWait::Kind::None: return true;
    case RoutineWait::Kind::Frame: return time_.frameCount > w.frame;
    case RoutineWait::Kind::GameTime: return time_.time + 1e-9 >= w.until;
    case RoutineWait::Kind::RealTime: return time_.unscaledTime + 1e-9 >= w.until;
    // A wait with nothing to wait for counts as over, here and in the two cases below, so it
    // cannot hold its routine forever.
    case RoutineWait::Kind::Until: return !w.pred || w.pred();
    case RoutineWait::Kind::Routine: return !w.other || w.other->done;
    // A failed load ends the wait as well, so the routine has to look at the outcome itself.
    case RoutineWait::Kind::SceneLoad: return !w.load || w.load->done || w.load->failed;
  }
  return true;
}

void Engine::RunRoutines() {
  // Routines started during the pass have already run to their first wait and are not looked at
  // again in this frame.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A copy of the pointer, because the resumed routine may start another and make the vector
    // move its elements.
    auto s = routines_[i];
    if (s->done || s->running) continue;
    if (RoutineReady(*s)) ResumeRoutine(s);
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return s->done; }), routines_.end());
}

// Does nothing for an empty handle or a finished routine. The state stays in routines_, marked
// done, until RunRoutines sweeps it out.
void Engine::StopRoutine(const RoutineHandle& h) {
  auto& s = h.State();
  if (!s || s->done) return;
  if (s->running) {
    s->stopRequested = true;
    return;
  }
  s->handle.destroy();
  s->handle = {};
  if (s->owner) --s->owner->routine_count_;
  s->done = true;
}

void Engine::StopRoutinesOf(Component& c) {
  // The count spares components without routines the search through the whole list.
  if (c.routine_count_ == 0) return;
  for (auto& s : routines_)
    if (s->owner == &c && !s->done) StopRoutine(RoutineHandle(s));
}

// ---------------------------------------------------------------- scheduled calls

void Engine::InvokeMethod(Component& c, void (Component::*m)(), const std::string& name, double delay) {
  Invocation inv;
  inv.target = Ref<Component>(&c);
  inv.method = m;
  inv.name = name;
  // A name is resolved now and not when the call is due, so a wrong one is reported where it was
  // scheduled.
  if (!m) {
    const ComponentType* t = Types().TypeOf(c);
    const OpInfo* op = t ? Types().FindOp(*t, name) : nullptr;
    if (!op) {
      log_.Error("scheduled call: " + c.GetObject().Path() + " has no operation " + name);
      return;
    }
    if (op->arg != ArgKind::None) {
      log_.Error("scheduled call: operation " + name + " of " + c.GetObject().Path() + " takes an argument");
      return;
    }
    inv.method = op->noArg;
  }
  // A negative delay counts as 0. The moment is in game time, so a time scale of 0 holds the call
  // back.
  inv.due = time_.time + std::max(0.0, delay);
  inv.seq = ++invoke_seq_;
  ++c.invoke_count_;
  invokes_.push_back(std::move(inv));
}

// The same method or the same name is enough for a match. Empty names never match, or calls
// scheduled by pointer alone would all look alike.
static bool Matches(const Component* target, void (Component::*m)(), const std::string& name, const Component& c,
                    void (Component::*qm)(), const std::string& qname) {
  if (target != &c) return false;
  if (qm && m == qm) return true;
  return !qname.empty() && name == qname;
}

void Engine::CancelInvoke(Component& c, void (Component::*m)(), const std::string& name) {
  void (Component::*qm)() = m;
  // A name is also turned into its method, so it finds calls that were scheduled by pointer.
  // IsInvoking does the same.
  if (!m && !name.empty()) {
    const ComponentType* t = Types().TypeOf(c);
    if (const OpInfo* op = t ? Types().FindOp(*t, name) : nullptr) qm = op->noArg;
  }
  for (auto& inv : invokes_)
    if (!inv.cancelled && Matches(inv.target.Get(), inv.method, inv.name, c, qm, name)) {
      // Only marked, and erased by RunInvokes, so cancelling leaves the positions in the list
      // alone.
      inv.cancelled = true;
      --c.invoke_count_;
    }
}

bool Engine::IsInvoking(const Component& c, void (Component::*m)(), const std::string& name) const {
  void (Component::*qm)() = m;
  if (!m && !name.empty()) {
    const ComponentType* t = Types().TypeOf(c);
    if (const OpInfo* op = t ? Types().FindOp(*t, name) : nullptr) qm = op->noArg;
  }
  for (auto& inv : invokes_)
    if (!inv.cancelled && Matches(inv.target.Get(), inv.method, inv.name, c, qm, name)) return true;
  return false;
}

void Engine::CancelInvokesOf(Component& c) {
  if (c.invoke_count_ == 0) return;
  for (auto& inv : invokes_)
    if (!inv.cancelled && inv.target.Get() == &c) inv.cancelled = true;
  c.invoke_count_ = 0;
}

// Due calls are copied out and struck from the list before the first one runs, because a call may
// schedule others and make the list grow.
void Engine::RunInvokes() {
  if (invokes_.empty()) return;
  const unsigned long long seqLimit = invoke_seq_;  // calls scheduled while running wait for a later frame
  std::vector<Invocation> due;
  for (auto& inv : invokes_)
    if (!inv.cancelled && inv.seq <= seqLimit && time_.time + 1e-9 >= inv.due) {
      due.push_back(inv);
      inv.cancelled = true;
      if (Component* c = inv.target.Get()) --c->invoke_count_;
    }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [](const Invocation& i) { return i.cancelled || !i.target; }),
                 invokes_.end());
  // Earlier moments go first and equal ones in the order they were scheduled: a call due at 4.9
  // precedes two due at 5.0.
  std::sort(due.begin(), due.end(), [](const Invocation& a, const Invocation& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& inv : due) {
    Component* c = inv.target.Get();
    // An earlier call of this batch may have destroyed the target. An inactive one is still
    // called.
    if (!c || c->destroyed_) continue;
    if (inv.method) (c->*inv.method)();
  }
}

// ---------------------------------------------------------------- scenes

std::shared_ptr<SceneLoadOp> Engine::MakeLoad(int index) {
  // An index outside the list gives null, and the callers word their own error.
  const SceneEntry* e = scenes_.At(index);
  if (!e) return nullptr;
  auto op = std::make_shared<SceneLoadOp>();
  op->name = e->name;
  op->index = index;
  return op;
}

bool Engine::LoadScene(const std::string& name) {
  int idx = scenes_.IndexOf(name);
  if (idx < 0) {
    log_.Error("scene \"" + name + "\" is not in the scene list; staying in \"" + current_name_ + "\"");
    return false;
  }
  return LoadScene(idx);
}

bool Engine::LoadScene(int index) {
  auto op = MakeLoad(index);
  if (!op) {
    log_.Error("scene index " + std::to_string(index) + " is not in the scene list; staying in \"" + current_name_ + "\"");
    return false;
  }
  // Only notes the request, in place of any earlier unfinished one. The running scene goes on
  // until AdvanceLoads.
  pending_ = op;
  pending_async_ = false;
  return true;
}

SceneLoadHandle Engine::LoadSceneAsync(const std::string& name) {
  int idx = scenes_.IndexOf(name);
  if (idx < 0) {
    log_.Error("scene \"" + name + "\" is not in the scene list; staying in \"" + current_name_ + "\"");
    return {};
  }
  return LoadSceneAsync(idx);
}

SceneLoadHandle Engine::LoadSceneAsync(int index) {
  auto op = MakeLoad(index);
  if (!op) {
    log_.Error("scene index " + std::to_string(index) + " is not in the scene list");
    return {};
  }
  pending_ = op;
  pending_async_ = true;
  return SceneLoadHandle(op);
}

SceneLoadHandle Engine::PrepareSceneAsync(int index) {
  // A load the game has really asked for is not pushed aside by a preparation; an earlier
  // preparation is.
  if (pending_ && !pending_->held) return {};
  SceneLoadHandle h = LoadSceneAsync(index);
  // Lets the build run to its end but makes AdvanceLoads stop short of the switch until
  // ReleaseScene.
  if (h.Valid()) h.Op()->held = true;
  return h;
}

bool Engine::ReleaseScene(const SceneLoadHandle& handle) {
  // Only the load still pending can be released, so the handle of a replaced one gives false.
  if (!handle.Valid() || pending_ != handle.Op()) return false;
  pending_->held = false;
  return true;
}

void Engine::LoadSceneFile(const std::string& file, const std::string& name) {
  auto op = std::make_shared<SceneLoadOp>();
  op->name = name;
  // With a file set AdvanceLoads does not consult the scene list.
  op->file = file;
  pending_ = op;
  pending_async_ = false;
}

bool Engine::ReloadScene() {
  // A negative index means the current scene has no list entry to load again.
  if (current_index_ < 0) return false;
  return LoadScene(current_index_);
}

// Takes the pending load through parsing, building and switching. A background load parses in one
// frame and then builds within its budget over later ones; a direct load does everything in this
// call. Errors leave the current scene untouched.
void Engine::AdvanceLoads() {
  if (!pending_) return;
  // Keeps the operation alive after pending_ is cleared below.
  auto op = pending_;
  if (!op->build) {
    const std::string& file = op->file.empty() ? scenes_.At(op->index)->file : op->file;
    op->build = std::make_unique<SceneBuild>(*this, file, false);
    if (pending_async_) {
      // Parsing took this frame; building starts on the next one so progress is visible.
      if (!op->build->Errors().empty()) {
        for (auto& err : op->build->Errors()) log_.Error(err.Describe());
        op->failed = true;
        op->error = op->build->Errors().front().Describe();
        pending_.reset();
      }
      return;
    }
  }
  bool complete = op->build->Step(pending_async_ ? bg_budget_ : (1 << 30));
  int total = std::max(1, op->build->Total());
  // Building fills the first nine tenths, so 30 of 60 shows 0.45, and SwitchTo sets the full 1.
  // The total is raised to at least 1 to avoid dividing by zero.
  op->progress = std::min(0.9f, 0.9f * float(op->build->Built()) / float(total));
  if (!complete) return;
  if (!op->build->Errors().empty()) {
    for (auto& err : op->build->Errors()) log_.Error(err.Describe());
    log_.Error("scene \"" + op->name + "\" did not load; staying in \"" + current_name_ + "\"");
    op->failed = true;
    op->error = op->build->Errors().front().Describe();
    op->build.reset();
    pending_.reset();
    return;
  }
  if (op->held) return;
  // Cleared before the switch, so a load requested by a callback during it is not lost.
  pending_.reset();
  SwitchTo(*op);
}

// Ends the old scene and brings in the finished build. The old objects are told and freed before
// the new ones enter the tree, and done is set only after the new ones have been activated.
void Engine::SwitchTo(SceneLoadOp& op) {
  switched_frame_ = time_.frameCount;
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->BeforeSceneSwitch();
  // Every object except the survivors goes, children before the scene's start.
  std::vector<Object*> doomed;
  for (auto& r : roots_)
    if (!r->survives_load_) doomed.push_back(r.get());
  // Gathered beforehand because DestroyNow takes roots out of roots_. The Ref catches a root that
  // went along with an earlier one.
  for (Object* o : doomed) {
    Ref<Object> ref(o);
    if (ref) DestroyNow(o);
  }
  // Clears what the callbacks of the old scene queued, so nothing of it lasts into the new one.
  FlushDestroys();
  auto roots = op.build->TakeRoots();
  op.build.reset();
  // The parsed templates served this build; the next scene's are parsed again behind its loading
  // page rather than held through this one (the interface templates of a level are a megabyte).
  template_cache_.reset();
  std::vector<Object*> fresh;
  std::function<void(Object&)> mark = [&](Object& o) {
    o.in_world_ = true;
    for (auto& c : o.children_) mark(*c);
  };
  for (auto& r : roots) {
    mark(*r);
    fresh.push_back(r.get());
    roots_.push_back(std::move(r));
  }
  // Set before activation, so an OnCreate that asks for the current scene gets the new one.
  current_name_ = op.name;
  current_index_ = op.index;
  // One activation over the whole scene: every OnCreate before any OnActivate.
  std::vector<Object*> objs;
  for (Object* r : fresh)
    if (r->active_self_) CollectActivating(*r, objs);
  ActivateObjects(objs);
  op.progress = 1;
  op.done = true;
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->AfterSceneSwitch();
  // Works on a copy, since a listener may add or remove listeners while it is called.
  const auto listeners = scene_loaded_;
  for (const auto& [id, listener] : listeners) listener(current_index_);
}

std::uint64_t Engine::AddSceneLoadedListener(SceneLoadedListener listener) {
  // Ids count up and are not reused, so an old id cannot remove a newer listener.
  scene_loaded_.emplace_back(++last_listener_, std::move(listener));
  return last_listener_;
}

void Engine::RemoveSceneLoadedListener(std::uint64_t id) {
  std::erase_if(scene_loaded_, [id](const auto& l) { return l.first == id; });
}

// Switches within this call instead of at the end of a frame. LoadScene has turned the background
// mode off, so one AdvanceLoads goes all the way. The local copy outlives pending_, and its done
// stays false when the build failed.
bool Engine::LoadSceneNow(const std::string& name) {
  if (!LoadScene(name)) return false;
  auto op = pending_;
  AdvanceLoads();
  CompactLists();
  return op->done;
}

// Builds the file as a load would but never takes the roots, so nothing enters the world. Errors
// are added to those already in `errors`.
bool Engine::CheckSceneFile(const std::string& contentPath, std::vector<SceneFileError>& errors) {
  bool isTemplate = contentPath.rfind("templates/", 0) == 0;
  SceneBuild b(*this, contentPath, isTemplate);
  b.Step(1 << 30);
  errors.insert(errors.end(), b.Errors().begin(), b.Errors().end());
  return b.Errors().empty();
}

std::vector<SceneFileError> Engine::CheckContent() {
  std::vector<SceneFileError> errors;
  const std::string list = paths_.Content(kSceneListFile);
  // A list of its own, so the check leaves the one the engine loads from alone.
  SceneList l;
  std::string err, text;
  if (!content_->Read(kSceneListFile, text, err) || !l.Parse(text, list, err)) {
    errors.push_back({list, "", "", err});
    return errors;
  }
  for (auto& e : l.Entries()) CheckSceneFile(e.file, errors);
  for (auto& f : content_->List("templates"))
    if (f.size() > 5 && f.compare(f.size() - 5, 5, ".json") == 0) CheckSceneFile(f, errors);
  return errors;
}

}  // namespace kr
