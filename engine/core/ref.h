// Ref<T>: a non-owning reference to an Object or Component that reads as null once its target is
// destroyed. Scene fields, routines, tweens and scheduled calls hold Refs, so nothing ever touches a
// destroyed object. Copying a Ref is cheap (a pointer and a weak count).
#pragma once

#include <memory>

namespace kr {

// Base of everything a Ref can point at. The token lives as long as the target; Refs watch it.
class Tracked {
 public:
  Tracked() : life_(std::make_shared<char>(0)) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() = default;
  const std::shared_ptr<char>& LifeToken() const { return life_; }

 protected:
  // Called by the owner when the target dies; every Ref to it reads null from then on.
  void EndLife() { life_.reset(); }

 private:
  std::shared_ptr<char> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) token_ = static_cast<const Tracked*>(p)->LifeToken();
  }
  template <class U>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

  T* Get() const { return token_.expired() ? nullptr : ptr_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { ptr_ = nullptr; token_.reset(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> token_;
};

}  // namespace kr
