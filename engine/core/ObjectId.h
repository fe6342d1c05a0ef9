#pragma once
// Object identity: a slot in the world's registry plus the slot's generation, so a handle to a
// destroyed object can tell that its slot has been reused.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Object;

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live object
  bool operator==(const ObjectId&) const = default;
};

// Slots of every live object of one world. Handles share it, so that a handle that outlives its
// world reads null instead of reaching freed memory.
class ObjectRegistry {
 public:
  ObjectId Add(Object* object);
  void Remove(ObjectId id);
  Object* Get(ObjectId id) const { return Alive(id) ? objects_[id.index] : nullptr; }
  // Whether the object is still there: a handle that keeps its target's address asks only this,
  // which reads nothing but the generation.
  bool Alive(ObjectId id) const { return id.index < generations_.size() && generations_[id.index] == id.generation; }
  // Called when the world goes away: every handle reads null from then on.
  void Clear();
  std::size_t liveCount() const { return live_; }
  // Counts every removal: a system holding handles can tell in one comparison that none of them
  // can have gone since it last looked.
  std::uint64_t removals() const { return removals_; }

 private:
  // Slot by slot: the object (null while free) and the generation the slot is at. Apart, so that
  // the handles' checks, many every frame, find sixteen generations on one cache line.
  std::vector<Object*> objects_;
  std::vector<std::uint32_t> generations_;
  std::vector<std::uint32_t> free_;
  std::size_t live_ = 0;
  std::uint64_t removals_ = 0;
};

}  // namespace engine
