#pragma once
// WorldRef<T>: a handle to an object of the holder's own world, half the size of a Ref. The
// holder's registry answers whether the target still lives, so the handle keeps no share of it.
// For the fields a component reads every frame: a field of racers outgrows the cache, and a Ref's
// 32 bytes spread those fields over more lines, each fetched again in every phase of a frame.
#include "engine/core/Errors.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class WorldRef {
 public:
  WorldRef() = default;
  WorldRef(T* target) : target_(target), id_(target ? target->id() : ObjectId{}) {}

  // The target, or null once it has been destroyed; `holder` is any object of the same world.
  T* get(const Object& holder) const {
    const auto& registry = holder.registry();
    return target_ && registry && registry->Alive(id_) ? target_ : nullptr;
  }
  // The target's identity as it was set; a live object of that id is the target.
  ObjectId id() const { return id_; }
  // The same, raising NullReferenceError (as a Ref's -> does) when there is none.
  T& Require(const Object& holder) const {
    T* target = get(holder);
    if (!target) throw NullReferenceError("a required reference is missing or was destroyed");
    return *target;
  }

 private:
  T* target_ = nullptr;
  ObjectId id_;
};

}  // namespace engine
