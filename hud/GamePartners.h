#pragma once
// The race kit does not link the game, yet a few of its rules reach game components (the ad
// manager, the preference manager). Those are found by their registered type name and called by
// operation name, as a scene binding would call them.
#include <string_view>

#include "engine/core/Operations.h"

namespace engine {
class Component;
class World;
}  // namespace engine

namespace Kestrel {

// The first component of the named type on an active object of any loaded scene (the survive-
// loads scene included); null when there is none or the type is not registered.
engine::Component* FindGameComponent(engine::World& world, std::string_view typeName);

// Calls `operation` on the first such component inside the error boundary. False, and nothing is
// called, when there is no such component.
bool CallGameComponent(engine::World& world, std::string_view typeName, std::string_view operation,
                       engine::CallOutcome* outcome = nullptr);

}  // namespace Kestrel
