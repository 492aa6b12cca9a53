// Object: a node of the scene tree. It has a name, a tag, a layer, an active flag, a transform
// (local position, rotation and scale relative to its parent), children and components.
//
// Ownership: the Engine owns root objects, an object owns its children and its components.
// Destroying is deferred to the end of the frame (Engine::Destroy); until then the object still
// exists but lookups skip it. Hold a Ref<Object> (not a raw pointer) across frames.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace kr {

class Engine;
struct ComponentType;

class Object : public Tracked {
 public:
  ~Object() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  int Layer() const { return layer_; }  // 0..31, used by physics masks and camera culling
  void SetLayer(int l) { layer_ = l; }
  Engine& GetEngine() const { return *engine_; }

  // --- activity ---
  bool ActiveSelf() const { return active_self_; }
  bool ActiveInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);
  bool IsDestroyed() const { return pending_destroy_; }  // destroy requested, not yet done
  // A root object that survives scene loads. Children survive with their root.
  void SetSurvivesSceneLoad(bool s) { survives_load_ = s; }
  bool SurvivesSceneLoad() const;

  // --- hierarchy ---
  Object* Parent() const { return parent_; }
  // Moves the object under `parent` (null: a root). With keepWorldPose the world position,
  // rotation and scale stay as they were; otherwise the local values stay.
  void SetParent(Object* parent, bool keepWorldPose = true);
  std::size_t ChildCount() const { return children_.size(); }
  Object* Child(std::size_t i) const { return children_[i].get(); }
  // Direct child by name, or a descendant by relative path "A/B/C". Skips destroyed objects.
  Object* Find(const std::string& relativePath) const;
  // "/Root/Child/Grandchild" (names joined; the leading slash marks the scene root).
  std::string Path() const;
  bool IsChildOf(const Object& ancestor) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);

  // --- transform ---
  Vec3 LocalPosition() const { return local_pos_; }
  void SetLocalPosition(Vec3 p) { local_pos_ = p; Dirty(); }
  Quat LocalRotation() const { return local_rot_; }
  void SetLocalRotation(Quat q) { local_rot_ = q.Normalized(); Dirty(); }
  Vec3 LocalScale() const { return local_scale_; }
  void SetLocalScale(Vec3 s) { local_scale_ = s; Dirty(); }
  Vec3 LocalEulerAngles() const { return local_rot_.ToEuler(); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  Vec3 EulerAngles() const { return Rotation().ToEuler(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  Vec3 LossyScale() const;
  void SetPositionAndRotation(Vec3 p, Quat q) { SetPosition(p); SetRotation(q); }

  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }
  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().TransformPoint(world); }
  // The inverse of TransformPoint within the xy plane, for interface elements: the depth scale plays
  // no part, so an element flattened in z still maps the pointer. Flat in x or y, the point as given.
  Vec2 InverseTransformPointInPlane(Vec2 world) const;
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }
  void Translate(Vec3 delta, bool world = false);
  // Rotates by Euler degrees about the local axes (or the world axes).
  void Rotate(Vec3 degrees, bool world = false);
  void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());
  // Bumped on every change of this object's or an ancestor's transform (physics and render sync).
  unsigned long long TransformVersion() const { return version_; }

  // --- components ---
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), detail::HookMaskOf<T>(), true);
    return raw;
  }
  // Adds a component of a registered type (scene files); `enabled` as the file says.
  Component* AddComponent(const ComponentType& type, bool enabled = true);
  template <class T> T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object, then its ancestors.
  template <class T> T* GetComponentInParent(bool includeInactive = false) const {
    for (const Object* o = this; o; o = o->parent_)
      if (includeInactive || o->ActiveInHierarchy())
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // This object, then its descendants depth first.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (!ch->pending_destroy_)
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  Component* GetComponent(const ComponentType& type) const;
  std::size_t ComponentCount() const { return components_.size(); }
  Component* ComponentAt(std::size_t i) const { return components_[i].get(); }
  // Destroys one component at the end of the frame.
  void DestroyComponent(Component* c);

  // Calls f(Component&) for each live component (trigger and pointer dispatch).
  template <class F> void ForEachComponent(F&& f) {
    for (std::size_t i = 0; i < components_.size(); ++i)
      if (!components_[i]->destroyed_) f(*components_[i]);
  }

 private:
  friend class Engine;
  Object(Engine& e, std::string name);
  template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_)
      if (!ch->pending_destroy_) ch->CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> c, std::uint32_t hooks, bool enabled);
  void Dirty();
  void UpdateWorld() const;

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool pending_destroy_ = false;
  bool survives_load_ = false;
  bool in_world_ = false;  // false while staged by a background load
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;

  Vec3 local_pos_{};
  Quat local_rot_{};
  Vec3 local_scale_ = Vec3::One();
  mutable Mat4 world_;
  mutable bool world_dirty_ = true;
  unsigned long long version_ = 1;
};

template <class T> T* Component::GetComponent() const { return object_->GetComponent<T>(); }

}  // namespace kr
