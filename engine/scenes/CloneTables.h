#pragma once
// Handles an in-memory clone passes from writer to reader: references that point outside the
// cloned tree and assets, kept as the very objects rather than as names.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

struct CloneTables {
  std::vector<Ref<Object>> objects;
  std::vector<std::shared_ptr<void>> assets;
};

}  // namespace engine
