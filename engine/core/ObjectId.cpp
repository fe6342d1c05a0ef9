#include "engine/core/ObjectId.h"

namespace engine {

ObjectId ObjectRegistry::Add(Object* object) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = object;
  ++live_;
  return {index, slots_[index].generation};
}

void ObjectRegistry::Remove(ObjectId id) {
  if (id.index >= slots_.size() || slots_[id.index].generation != id.generation) return;
  Slot& slot = slots_[id.index];
  slot.object = nullptr;
  if (++slot.generation == 0) slot.generation = 1;
  free_.push_back(id.index);
  --live_;
}

void ObjectRegistry::Clear() {
  for (Slot& slot : slots_) {
    if (slot.object) {
      slot.object = nullptr;
      if (++slot.generation == 0) slot.generation = 1;
    }
  }
  free_.clear();
  live_ = 0;
}

}  // namespace engine
