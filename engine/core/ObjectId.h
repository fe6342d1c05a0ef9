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
  Object* Get(ObjectId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  // Called when the world goes away: every handle reads null from then on.
  void Clear();
  std::size_t liveCount() const { return live_; }

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::size_t live_ = 0;
};

}  // namespace engine
