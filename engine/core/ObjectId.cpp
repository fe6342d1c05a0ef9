/*
 * Hands out registry slots and retires them by raising their generation, which makes every older
 * id for the slot stale.
 */
#include "engine/core/ObjectId.h"

namespace engine {

ObjectId ObjectRegistry::Add(Object* object) {
  std::uint32_t index;
  if (!free_.empty()) {
    // The slot freed last is reused first, at the generation Remove left it with.
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(objects_.size());
    objects_.push_back(nullptr);
    generations_.push_back(1);
  }
  objects_[index] = object;
  ++live_;
  return {index, generations_[index]};
}

void ObjectRegistry::Remove(ObjectId id) {
  // A stale or repeated id stops here, so a slot cannot enter the free list twice.
  if (!Alive(id)) return;
  objects_[id.index] = nullptr;
  std::uint32_t& generation = generations_[id.index];
  // On wrapping from 0xffffffff to 0, the generation skips to 1, since 0 is reserved.
  if (++generation == 0) generation = 1;
  free_.push_back(id.index);
  --live_;
  ++removals_;
}

void ObjectRegistry::Clear() {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    if (objects_[i]) {
      objects_[i] = nullptr;
      if (++generations_[i] == 0) generations_[i] = 1;
    }
  }
  free_.clear();
  live_ = 0;
  ++removals_;
}

}  // namespace engine
