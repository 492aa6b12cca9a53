/*
 * Moves nodes between owners in the scene tree, converts between local and world transforms, and
 * tells the engine when activity changes. Local values are what is stored: world setters convert
 * to them and mark the subtree dirty, and the next matrix read rebuilds the stale part of the
 * parent chain. While an object is not in the world, its flags, links and components are recorded
 * without running activation.
 */
#include "engine/core/object.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/instance_slot.h"
#include "engine/core/registry.h"

namespace kr {

Object::Object(Engine& e, std::string name) : engine_(&e), name_(std::move(name)) {}

Object::~Object() {
  // Children and components go with the object; their Refs read null from here on.
  components_.clear();
  children_.clear();
}

bool Object::SurvivesSceneLoad() const {
  const Object* r = this;
  while (r->parent_) r = r->parent_;
  return r->survives_load_;
}

void Object::SetActive(bool a) {
  if (active_self_ == a) return;
  active_self_ = a;
  if (!in_world_ || pending_destroy_) return;
  bool parentActive = parent_ ? parent_->active_in_hierarchy_ : true;
  bool now = a && parentActive;
  // Under an inactive parent, a = true still gives now = false, so only the object's own flag
  // changes and the engine is not called.
  if (now == active_in_hierarchy_) return;
  if (now) engine_->ActivateTree(*this);
  else engine_->DeactivateTree(*this);
}

void Object::SetParent(Object* p, bool keepWorld) {
  if (p == parent_) return;
  for (Object* a = p; a; a = a->parent_)
    if (a == this) return;  // would make a cycle
  // Read before relinking, because these getters walk the current parent chain.
  Vec3 wp = Position();
  Quat wr = Rotation();
  Vec3 ws = LossyScale();
  bool wasActive = active_in_hierarchy_;

  std::unique_ptr<Object> self;
  if (parent_) {
    auto& v = parent_->children_;
    for (auto it = v.begin(); it != v.end(); ++it)
      if (it->get() == this) { self = std::move(*it); v.erase(it); break; }
  } else {
    self = engine_->TakeRoot(this);
  }
  if (!self) return;
  parent_ = p;
  if (p) p->children_.push_back(std::move(self));
  else engine_->AdoptRoot(std::move(self));  // adopts without activation changes; handled below

  if (keepWorld) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = p ? p->LossyScale() : Vec3::One();
    // Divides out the new parent's scale per axis: a world scale of 6 under a parent scale of 2 is
    // stored as 3. A zero parent axis cannot be divided out, so the world value is stored
    // directly.
    local_scale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
  }
  // Covers the scale written directly above, and the case without keepWorld, where no setter has
  // marked the subtree.
  Dirty();
  if (!in_world_) return;
  bool now = active_self_ && (p ? p->active_in_hierarchy_ : true);
  if (now && !wasActive) engine_->ActivateTree(*this);
  else if (!now && wasActive) engine_->DeactivateTree(*this);
}

Object* Object::Find(const std::string& path) const {
  const Object* cur = this;
  std::size_t start = 0;
  while (cur && start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Empty parts and "." stay on the current object, so "A//B" equals "A/B" and an empty path
    // returns this object. A missing name, or ".." at a root, makes cur null and ends the walk.
    if (part.empty() || part == ".") {
    } else if (part == "..") {
      cur = cur->parent_;
    } else {
      const Object* next = nullptr;
      for (auto& c : cur->children_)
        if (!c->pending_destroy_ && c->name_ == part) { next = c.get(); break; }
      cur = next;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Object*>(cur);
}

std::string Object::Path() const {
  std::string p = "/" + name_;
  for (const Object* o = parent_; o; o = o->parent_) p = "/" + o->name_ + p;
  return p;
}

bool Object::IsChildOf(const Object& a) const {
  // Starts at the object itself, so an object counts as its own child.
  for (const Object* o = this; o; o = o->parent_)
    if (o == &a) return true;
  return false;
}

int Object::SiblingIndex() const {
  if (!parent_) return 0;
  for (std::size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return int(i);
  return 0;
}

void Object::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& v = parent_->children_;
  int cur = SiblingIndex();
  auto self = std::move(v[cur]);
  // The index applies to the list without this object: moving A to 1 in A, B, C leaves B, C and
  // then gives B, A, C.
  v.erase(v.begin() + cur);
  if (index < 0) index = 0;
  if (index > int(v.size())) index = int(v.size());
  v.insert(v.begin() + index, std::move(self));
}

// Descends even into children already dirty, because their version must rise on every change.
void Object::Dirty() {
  world_dirty_ = true;
  ++version_;
  for (auto& c : children_) c->Dirty();
}

void Object::UpdateWorld() const {
  if (!world_dirty_) return;
  Mat4 local = Mat4::TRS(local_pos_, local_rot_, local_scale_);
  world_ = parent_ ? parent_->LocalToWorld() * local : local;
  world_dirty_ = false;
}

Vec2 Object::InverseTransformPointInPlane(Vec2 world) const {
  const Mat4& t = LocalToWorld();
  // world = [a b; c d] * local + (tx, ty) in the plane.
  const float a = t.m[0], c = t.m[1], b = t.m[4], d = t.m[5];
  const float det = a * d - b * c;
  if (std::abs(det) < 1e-12f) return world;
  const float px = world.x - t.m[12], py = world.y - t.m[13];
  // With scale 2 and offset (10, 0), a = d = 2 and det = 4; world (14, 6) gives px = 4, py = 6 and
  // the local point (2, 3).
  return {(d * px - b * py) / det, (a * py - c * px) / det};
}

const Mat4& Object::LocalToWorld() const {
  UpdateWorld();
  return world_;
}

Vec3 Object::Position() const {
  const Mat4& m = LocalToWorld();
  return {m.m[12], m.m[13], m.m[14]};
}

void Object::SetPosition(Vec3 w) {
  local_pos_ = parent_ ? parent_->InverseTransformPoint(w) : w;
  Dirty();
}

Quat Object::Rotation() const {
  Quat q = local_rot_;
  for (const Object* o = parent_; o; o = o->parent_) q = o->local_rot_ * q;
  return q;
}

void Object::SetRotation(Quat w) {
  // World is parent * local, so the parent's inverse goes on the left.
  local_rot_ = (parent_ ? parent_->Rotation().Inverse() * w : w).Normalized();
  Dirty();
}

Vec3 Object::LossyScale() const {
  Vec3 s = local_scale_;
  // Ignores rotations between levels, so it is only approximate for a rotated child under a
  // non-uniform scale.
  for (const Object* o = parent_; o; o = o->parent_) s = Scale(s, o->local_scale_);
  return s;
}

// A local delta is rotated but not scaled, so its length stays in world units.
void Object::Translate(Vec3 d, bool world) {
  if (world) SetPosition(Position() + d);
  else SetPosition(Position() + Rotation() * d);
}

void Object::Rotate(Vec3 degrees, bool world) {
  Quat r = Quat::Euler(degrees);
  if (world) SetRotation(r * Rotation());
  else SetLocalRotation(local_rot_ * r);
}

void Object::LookAt(Vec3 target, Vec3 up) {
  Vec3 d = target - Position();
  if (d.LengthSq() < 1e-12f) return;
  SetRotation(Quat::LookRotation(d, up));
}

void Object::Attach(std::unique_ptr<Component> c, std::uint32_t hooks, bool enabled) {
  Component* raw = c.get();
  raw->object_ = this;
  // typeid of the dereferenced pointer gives the dynamic type, so a derived component does not
  // find its base class's slot.
  raw->slot_ = SlotBinding::For(typeid(*raw));
  raw->hooks_ = hooks;
  raw->enabled_ = enabled;
  components_.push_back(std::move(c));
  if (!in_world_ || !active_in_hierarchy_ || pending_destroy_) return;
  raw->created_ = true;
  raw->RunCreate();
  // The create hook may have disabled, activated or destroyed the component, or deactivated the
  // object, so the state is read again here.
  if (raw->enabled_ && !raw->active_ && !raw->destroyed_ && active_in_hierarchy_) {
    raw->active_ = true;
    engine_->OnComponentActivated(*raw);
    raw->RunActivate();
  }
}

Component* Object::AddComponent(const ComponentType& type, bool enabled) {
  if (!type.create) return nullptr;
  auto c = type.create();
  Component* raw = c.get();
  Attach(std::move(c), type.hooks, enabled);
  return raw;
}

Component* Object::GetComponent(const ComponentType& type) const {
  for (auto& c : components_)
    if (!c->destroyed_ && type.isInstance && type.isInstance(*c)) return c.get();
  return nullptr;
}

void Object::DestroyComponent(Component* c) { engine_->Destroy(c); }

}  // namespace kr
