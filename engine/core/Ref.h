#pragma once
// Ref<T>: a weak handle to a scene object or component. It reads null once its target has been
// destroyed (at the end of the frame of a Destroy, or at once for DestroyImmediate), also after
// its world is gone. Using a null Ref through -> or * raises NullReferenceError, which the hook's
// error boundary logs; test it with `if (ref)` where the reference is optional.
#include <memory>
#include <type_traits>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) {
      registry_ = target->registry();
      id_ = target->id();
      target_ = target;
    }
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    return registry_ && registry_->Alive(id_) ? target_ : nullptr;
  }
  T* operator->() const { return &Require(); }
  T& operator*() const { return Require(); }
  explicit operator bool() const { return get() != nullptr; }

  // Two handles are equal when they name the same live target, or are both null.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* other) const { return get() == other; }

  ObjectId id() const { return id_; }

  T& Require() const {
    T* target = get();
    if (!target) throw NullReferenceError("a required reference is missing or was destroyed");
    return *target;
  }

  // Follows the reference as a different type (dynamic check); null when it is not one.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

 private:
  std::shared_ptr<ObjectRegistry> registry_;
  ObjectId id_;
  T* target_ = nullptr;
};

}  // namespace engine
