/*
 * Gives up the object's registry slot on destruction, if it ever had one.
 */
#include "engine/core/Object.h"

namespace engine {

Object::~Object() {
  if (registry_) registry_->Remove(id_);
}

}  // namespace engine
