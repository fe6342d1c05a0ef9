#include "hud/GamePartners.h"

#include "engine/core/World.h"
#include "engine/reflect/FindByType.h"

namespace Kestrel {

engine::Component* FindGameComponent(engine::World& world, std::string_view typeName) {
  // A name without namespace may resolve to a kit type; only the game's own type counts here.
  return engine::FindActiveComponentNamed(world, typeName);
}

bool CallGameComponent(engine::World& world, std::string_view typeName, std::string_view operation,
                       engine::CallOutcome* outcome) {
  engine::Component* target = FindGameComponent(world, typeName);
  if (!target) return false;
  world.Guard(target, operation, [&] {
    engine::CallOutcome result = engine::CallOperation(*target, operation);
    if (outcome) *outcome = std::move(result);
  });
  return true;
}

}  // namespace Kestrel
